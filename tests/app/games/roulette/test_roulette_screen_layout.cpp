// The roulette screen's geometry, from the screen's size alone: the bands keep apart and inside
// the window at the sizes a player's screen has (the 2x screens' logical sizes among them).
#include "support/layout_checks.h"

#include "app/games/roulette/roulette_board_layouter.h"
#include "app/games/roulette/roulette_look.h"
#include "app/games/roulette/roulette_screen_layouter.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

QSize boardFor(QSize size) {
    RouletteBoardLayouter board;
    board.setSize(QSizeF(size));
    return board.boardSize().toSize();
}

RouletteScreenLayout layoutFor(QSize size, int historyTextWidth = 70) {
    return RouletteScreenLayout::of(
        {QSizeF(size), size, 8, boardFor(size).width(), historyTextWidth});
}

}  // namespace

class TestRouletteScreenLayout : public QObject {
    Q_OBJECT
private slots:
    // Nothing of the bands leaves the window or lies over another item of the bands.
    void bandsKeepApart_data() { addScreenSizes(); }
    void bandsKeepApart() {
        QFETCH(QSize, size);
        const RouletteScreenLayout l = layoutFor(size);
        const QRect window(QPoint(), size);
        const LayoutItems items = {
            {"title", l.title},        {"balance", l.balanceBox},
            {"timer", l.timerBox},     {"chips", l.chipTray},
            {"machine", l.machine},    {"winner", l.winnerBox},
            {"results", l.resultsBox}, {"Bet Ok", l.confirm},
            {"Cancel Bet", l.cancel},  {"Specific Cancel Bet", l.specificCancel},
            {"total", l.totalBox},     {"minimum", l.minimumBox},
            {"Leave Table", l.leave},  {"message bar", l.messageBar}};
        const QString outside = outsideOf(items, window);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        // The message bar shows over the minimum line; on small screens the clear buttons reach
        // under the free sides of the wheel picture, which keeps its proportions.
        const QString o = overlaps(items, [](const QString& a, const QString& b) {
            return (a == QLatin1String("minimum") && b == QLatin1String("message bar")) ||
                   (a == QLatin1String("machine") && b.contains(QLatin1String("Cancel")));
        });
        QVERIFY2(o.isEmpty(), qPrintable(o));
        // The right column keeps its margin from the window's edge.
        const int margin = int(RouletteLook::rightMarginW * size.width());
        for (const QRect& r : {l.winnerBox, l.resultsBox, l.confirm, l.specificCancel})
            QVERIFY2(r.right() < size.width() - margin, qPrintable(show(r)));
        // The board lies between the centre band and the bottom band, centred.
        // Its frame may meet the bottom band's boxes by a pixel or two on small screens; its
        // tap areas never do.
        RouletteBoardLayouter layouter;
        layouter.setSize(QSizeF(size));
        const QRect board(l.board, boardFor(size));
        QRectF taps;
        for (const auto& spot : layouter.spots()) taps |= spot.box;
        const QRect tapArea = taps.translated(l.board).toAlignedRect();
        QVERIFY2(tapArea.top() > l.chipTray.bottom() && tapArea.top() > l.specificCancel.bottom(),
                 qPrintable(show(tapArea)));
        QVERIFY2(tapArea.bottom() < l.totalBox.top() && tapArea.bottom() < l.leave.top(),
                 qPrintable(show(tapArea)));
        QVERIFY(std::abs(size.width() - board.width() - 2 * board.left()) <= 1);
    }

    // The eight chips, four to a row, stay in their tray and never overlap, however small the
    // window's cells are.
    void chipsFitTheirTray_data() { addScreenSizes(); }
    void chipsFitTheirTray() {
        QFETCH(QSize, size);
        const RouletteScreenLayout l = layoutFor(size);
        QCOMPARE(l.chips.size(), size_t(8));
        const QRect tray(QPoint(), l.chipTray.size());
        for (size_t i = 0; i < l.chips.size(); ++i) {
            QVERIFY2(tray.contains(l.chips[i]), qPrintable(show(l.chips[i])));
            QVERIFY(l.chips[i].width() <= RouletteLook::chipMax);
            QCOMPARE(l.chips[i].width(), l.chips[i].height());
            for (size_t j = i + 1; j < l.chips.size(); ++j)
                QVERIFY2(!l.chips[i].intersects(l.chips[j]),
                         qPrintable(show(l.chips[i]) + show(l.chips[j])));
        }
        // Rows: the first four side by side, the next four under them.
        QCOMPARE(l.chips[0].y(), l.chips[3].y());
        QVERIFY(l.chips[4].y() > l.chips[0].bottom());
    }

    // The history button's icon and word stand right of the clock its picture carries and
    // inside the button; a word too wide for the free area starts right of the clock all the
    // same, rather than over it.
    void historyWordClearsTheClock_data() {
        QTest::addColumn<int>("textWidth");
        QTest::newRow("short word") << 40;
        QTest::newRow("wider than the free area") << 400;
    }
    void historyWordClearsTheClock() {
        QFETCH(int, textWidth);
        const RouletteScreenLayout l = layoutFor(QSize(1920, 1080), textWidth);
        const int clock = int(RouletteLook::historyH * 1080 * RouletteLook::historyClockPerHeight);
        QVERIFY(l.historyIcon.left() >= clock);
        QCOMPARE(l.historyText.left(), l.historyIcon.right() + 1 + RouletteLook::historyIconGap);
        QCOMPARE(l.historyText.height(), l.historyButton.height());
        const QRect button(QPoint(), l.historyButton.size());
        QVERIFY(button.contains(l.historyIcon));
        if (textWidth < 100) QVERIFY(button.contains(l.historyText));
    }

    // The message bar keeps to the window's own bottom and never gets a negative width when
    // "Total Bet" and "Leave Table" come close.
    void messageBarBetweenTheBottomButtons() {
        const QSize screen(1920, 1080);
        RouletteScreenLayout l =
            RouletteScreenLayout::of({QSizeF(screen), QSize(1920, 1000), 8, 1200, 70});
        QCOMPARE(l.messageBar.bottom(), 999);
        QVERIFY(l.messageBar.left() > l.totalBox.right() + RouletteLook::messageGap / 2);
        QVERIFY(l.messageBar.right() < l.leave.left() - RouletteLook::messageGap / 2);
        l = RouletteScreenLayout::of({QSizeF(120, 100), QSize(120, 100), 8, 100, 70});
        QVERIFY(l.messageBar.width() >= 0);
    }
};

QTEST_MAIN(TestRouletteScreenLayout)
#include "test_roulette_screen_layout.moc"
