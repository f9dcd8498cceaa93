// The ten-number wheel screen's geometry, from the window's size alone: its bands keep apart
// and inside the window at the sizes a player's screen has (the 2x screens' logical sizes
// among them), the cells share the width evenly and the stars keep their sides.
#include "support/layout_checks.h"

#include "app/games/zozerozid/zozerozid_look.h"
#include "app/games/zozerozid/zozerozid_screen_layouter.h"
#include "app/games/zozerozid/zozerozid_table.h"

#include <QTest>
#include <cmath>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kStar = 24;

ZozErozidScreenLayout layoutFor(QSize size) {
    const double d = ZozErozidScreenLayout::wheelDiameter(size.width());
    ZozErozidScreenLayout::Input in{QSizeF(size), QSize(int(d * 1.33), int(d)), {}};
    in.starWidths.fill(kStar);
    return ZozErozidScreenLayout::of(in);
}

// A tray leans back by its tilt: it shows this part of its rectangle.
QRect shownTray(const QRect& tray) {
    return QRect(tray.topLeft(),
                 QSize(tray.width(), int(tray.height() * std::cos(ZozChipTray::kTilt))));
}

}  // namespace

class TestZozErozidScreenLayout : public QObject {
    Q_OBJECT
private slots:
    // Every control lies in the window and none lies over another of its band.
    void bandsKeepApart_data() { addScreenSizes(); }
    void bandsKeepApart() {
        QFETCH(QSize, size);
        const ZozErozidScreenLayout l = layoutFor(size);
        const LayoutItems top = {{"score word", l.scoreWord},
                                 {"score", l.scoreBox},
                                 {"time word", l.timeWord},
                                 {"time", l.timeBox},
                                 {"winner word", l.winnerWord},
                                 {"winner", l.winnerBox},
                                 {"last data word", l.lastDataWord},
                                 {"last data", l.lastData},
                                 {"marker", l.marker}};
        const LayoutItems middle = {{"left tray", shownTray(l.trays[0])},
                                    {"right tray", shownTray(l.trays[1])},
                                    {"Take", l.take},
                                    {"Cancel Bet", l.cancel},
                                    {"history", l.history},
                                    {"Bet Ok", l.betOk}};
        LayoutItems bottomItems = {
            {"total", l.totalBox}, {"message", l.messageBox}, {"Exit", l.exit}};
        for (size_t i = 0; i < l.cells.size(); ++i)
            bottomItems.push_back({QStringLiteral("cell %1").arg(i), l.cells[i]});
        const LayoutItems& bottom = bottomItems;
        const QRect window(QPoint(), size);
        for (const LayoutItems* band : {&top, &middle, &bottom}) {
            const QString outside = outsideOf(*band, window);
            QVERIFY2(outside.isEmpty(), qPrintable(outside));
            const QString o = overlaps(*band);
            QVERIFY2(o.isEmpty(), qPrintable(o));
        }
        // The bands follow each other down the window.
        QVERIFY(l.lastData.bottom() < l.trays[0].top());
        QVERIFY(l.take.bottom() < l.cells[0].top());
        for (const QRect& cell : l.cells) QVERIFY(cell.bottom() < l.totalBox.top());
        // The message's text lies inside its box, off its ends.
        const QRect box(QPoint(), l.messageBox.size());
        QVERIFY(box.contains(l.messageText) && l.messageText.left() > 0);
        // The timer's blink frames the time box.
        QVERIFY(l.timerBlink.contains(l.timeBox) && l.timerBlink != l.timeBox);
    }

    // The ten cells share the width evenly, left to right; the wheel, its centre and the marker
    // are centred on the window.
    void cellsAndWheelAreCentred_data() { addScreenSizes(); }
    void cellsAndWheelAreCentred() {
        QFETCH(QSize, size);
        const ZozErozidScreenLayout l = layoutFor(size);
        const double share = size.width() / 10.0;
        for (size_t i = 0; i < l.cells.size(); ++i) {
            QVERIFY(std::abs(l.cells[i].center().x() + 0.5 - (i + 0.5) * share) <= 1.5);
            QCOMPARE(l.cells[i].top(), l.cells[0].top());
        }
        const double d = ZozErozidScreenLayout::wheelDiameter(size.width());
        const QSize wheel(int(d * 1.33), int(d));
        QVERIFY(std::abs(2 * l.wheel.x() + wheel.width() - size.width()) <= 1);
        QVERIFY(std::abs(l.wheel.y() + wheel.height() / 2.0 -
                         size.width() * ZozErozidLook::wheelBandW) <= 1);
        for (const QRect& r : {l.centre, l.marker})
            QVERIFY2(std::abs(2 * r.x() + r.width() - size.width()) <= 2, qPrintable(show(r)));
    }

    // A star placed from the right keeps its share of W between its right edge and the
    // window's, whatever its own width.
    void starsKeepTheirSides() {
        const QSize size(1920, 1080);
        for (int width : {10, 40}) {
            ZozErozidScreenLayout::Input in{QSizeF(size), QSize(1000, 800), {}};
            in.starWidths.fill(width);
            const ZozErozidScreenLayout l = ZozErozidScreenLayout::of(in);
            for (size_t i = 0; i < l.stars.size(); ++i) {
                const ZozErozidLook::StarPlace& s = ZozErozidLook::stars[i];
                const double edge =
                    s.fromRight ? size.width() - (l.stars[i].x() + width) : l.stars[i].x();
                QVERIFY2(std::abs(edge - s.x * size.width()) <= 1,
                         qPrintable(QStringLiteral("star %1 at %2").arg(i).arg(l.stars[i].x())));
                QCOMPARE(l.stars[i].y(), int(std::lround(s.top * size.height())));
            }
        }
    }
};

QTEST_MAIN(TestZozErozidScreenLayout)
#include "test_zozerozid_screen_layout.moc"
