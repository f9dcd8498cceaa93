#pragma once

#include <QByteArray>
#include <QList>

namespace kavra::test {

// Whether a program registered in shards (KAVRA_TEST_SHARD=i/n) runs the case at `row` of a
// table: shard i takes the rows whose index is i - 1 modulo n. Without the setting, or with one
// that does not read as i/n with 1 <= i <= n, every row runs, so the program alone still runs
// the whole table.
inline bool inShard(int row) {
    const QList<QByteArray> parts = qgetenv("KAVRA_TEST_SHARD").split('/');
    if (parts.size() != 2) return true;
    bool okI = false, okN = false;
    const int i = parts[0].toInt(&okI), n = parts[1].toInt(&okN);
    if (!okI || !okN || n < 1 || i < 1 || i > n) return true;
    return row % n == i - 1;
}

}  // namespace kavra::test
