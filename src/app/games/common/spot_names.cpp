/*
 * Builds spoken names for bets: the count of covered numbers picks the wording, and a stake found
 * in the bet list is appended.
 */
#include "app/games/common/spot_names.h"

#include <QStringList>
#include <algorithm>

namespace kavra::games {

QString insideBetName(std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    for (int n : numbers) parts << QString::number(n);
    switch (numbers.size()) {
        case 0:
            return {};
        case 1:
            return parts.front();
        case 2:
            return QStringLiteral("Split %1 and %2").arg(parts[0], parts[1]);
        case 3:
            return QStringLiteral("Street ") + parts.join(QStringLiteral(", "));
        case 4:
            return QStringLiteral("Corner ") + parts.join(QStringLiteral(", "));
        case 6:
            return QStringLiteral("Six line %1 to %2").arg(parts.front(), parts.back());
        default:
            return parts.join(QStringLiteral(", "));
    }
}

QString withStake(const QString& name, const BetList& bets, int code) {
    const BetEntry* bet = findBet(bets, code);
    // Only a missing entry leaves the name bare; an entry with amount 0 would still read ", bet
    // 0".
    if (!bet) return name;
    return name + QStringLiteral(", bet ") + QString::number(bet->amount);
}

}  // namespace kavra::games
