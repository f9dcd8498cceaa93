#pragma once
// Checks on a screen's geometry computed from its size alone: the window sizes a player's
// screen has, and whether a band of items keeps inside the window and apart.

#include <QRect>
#include <QString>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

namespace kavra::test {

// One "size" column, a row for each window size a player's screen has (the 2x screens' logical
// sizes among them).
inline void addScreenSizes() {
    QTest::addColumn<QSize>("size");
    for (QSize s : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 720), QSize(960, 540),
                    QSize(683, 384), QSize(2560, 1440)})
        QTest::addRow("%dx%d", s.width(), s.height()) << s;
}

inline QString show(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

using LayoutItems = std::vector<std::pair<QString, QRect>>;

// The first item that is empty or leaves `window`, named with its place; empty when none does.
inline QString outsideOf(const LayoutItems& items, const QRect& window) {
    for (const auto& [name, r] : items)
        if (r.isEmpty() || !window.contains(r)) return name + QLatin1Char(' ') + show(r);
    return {};
}

// The first two items that lie over each other, named with their places; empty when all keep
// apart. Items that meet may share their rounded edge's pixel row, no more. `mayOverlap` lets
// through the pairs a screen lays over each other by design.
inline QString overlaps(
    const LayoutItems& items,
    const std::function<bool(const QString&, const QString&)>& mayOverlap = {}) {
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const auto& [a, ra] = items[i];
            const auto& [b, rb] = items[j];
            if (!ra.adjusted(0, 0, -1, -1).intersects(rb.adjusted(0, 0, -1, -1))) continue;
            if (mayOverlap && mayOverlap(a, b)) continue;
            return QStringLiteral("%1 %2 and %3 %4").arg(a, show(ra), b, show(rb));
        }
    return {};
}

}  // namespace kavra::test
