#include "timer36_test_support.h"

#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_board_layouter.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <set>

using namespace kavra;
using namespace kavra::test;
using Kind = games::BoardLayouter::Kind;

Q_DECLARE_METATYPE(kavra::games::BoardLayouter::Kind)

namespace {

const QSizeF kStage(1920, 1080);

Timer36BoardLayouter layouterFor(QSizeF size = kStage) {
    Timer36BoardLayouter l;
    l.setSize(size);
    return l;
}

// One bet on every kind of place: a number, the zero, a column, a dozen, an even chance,
// a bar split, a line split, a corner, a street and a six-line.
const std::vector<std::pair<int, int>> kEveryKind{{17, 5},     {0, 10},    {37, 50},  {41, 100},
                                                  {45, 500},   {101, 2},   {113, 50}, {114, 100},
                                                  {183, 1000}, {184, 3000}};

}  // namespace

class TestTimer36Board : public QObject {
    Q_OBJECT
private slots:
    void numbersAndInsideCodes() {
        const Timer36BoardLayouter l = layouterFor();
        int numbers = 0, outside = 0, inside = 0, chips = 0;
        std::set<std::pair<int, int>> seen;
        int splits = 0, corners = 0, streets = 0, sixLines = 0;
        for (const auto& s : l.spots()) {
            QVERIFY2(seen.insert({s.code, int(s.kind)}).second, "a code appears twice");
            switch (s.kind) {
                case Kind::Number:
                    ++numbers;
                    break;
                case Kind::Outside:
                    ++outside;
                    break;
                case Kind::Chip:
                    ++chips;
                    break;
                case Kind::Inside: {
                    ++inside;
                    const size_t n = Timer36BoardLayouter::covers(s.code).size();
                    if (s.code >= 183)
                        (n == 3 ? streets : sixLines)++;
                    else
                        (n == 2 ? splits : corners)++;
                    break;
                }
            }
        }
        QCOMPARE(numbers, 37);
        QCOMPARE(outside, 12);
        QCOMPARE(inside, 105);
        QCOMPARE(chips, 8);
        QCOMPARE(splits, 60);
        QCOMPARE(corners, 22);
        QCOMPARE(streets, 12);
        QCOMPARE(sixLines, 11);
        // Column c holds 34 - 3c, 35 - 3c, 36 - 3c from the top.
        QCOMPARE(Timer36BoardLayouter::numberAt(0, 0), 34);
        QCOMPARE(Timer36BoardLayouter::numberAt(2, 11), 3);
        QCOMPARE(Timer36BoardLayouter::numberAt(1, 4), 23);
    }

    void covers_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("101 split") << 101 << QList<int>{34, 31};
        QTest::newRow("112 with zero") << 112 << QList<int>{1, 0};
        QTest::newRow("147 with zero") << 147 << QList<int>{2, 0};
        QTest::newRow("114 corner") << 114 << QList<int>{34, 35, 31, 32};
        QTest::newRow("135 split") << 135 << QList<int>{1, 2};
        QTest::newRow("149 corner") << 149 << QList<int>{35, 36, 32, 33};
        QTest::newRow("183 street") << 183 << QList<int>{34, 35, 36};
        QTest::newRow("184 six-line") << 184 << QList<int>{31, 32, 33, 34, 35, 36};
        QTest::newRow("205 street") << 205 << QList<int>{1, 2, 3};
    }
    void covers() {
        QFETCH(int, code);
        QFETCH(QList<int>, numbers);
        const std::vector<int> got = Timer36BoardLayouter::covers(code);
        QCOMPARE(QList<int>(got.begin(), got.end()), numbers);
    }

    // Points of the board's own frame (a 1920 x 1080 stage) and the code each one hits.
    void layouterPointToCode_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("code");
        QTest::addColumn<Kind>("kind");
        // Numbers: the grid starts at 0.15 W = 288 and 0.02 H = 21.6; cells 96 x 178.2.
        QTest::newRow("34, top left") << QPointF(300, 40) << 34 << Kind::Number;
        QTest::newRow("36, bottom left") << QPointF(300, 500) << 36 << Kind::Number;
        QTest::newRow("17, middle") << QPointF(288 + 96 * 6 + 48, 290) << 17 << Kind::Number;
        QTest::newRow("1, top right") << QPointF(288 + 96 * 11 + 60, 40) << 1 << Kind::Number;
        QTest::newRow("zero") << QPointF(1500, 270) << 0 << Kind::Number;
        // Bar 147 (2 and 0) reaches over the zero's frame.
        QTest::newRow("bar 147 over the zero") << QPointF(1445, 270) << 147 << Kind::Inside;
        QTest::newRow("2 to 1, top") << QPointF(200, 100) << 37 << Kind::Outside;
        QTest::newRow("2 to 1, bottom") << QPointF(200, 450) << 39 << Kind::Outside;
        QTest::newRow("3rd 12") << QPointF(400, 640) << 42 << Kind::Outside;
        QTest::newRow("1st 12") << QPointF(1400, 640) << 40 << Kind::Outside;
        QTest::newRow("19to36") << QPointF(300, 780) << 43 << Kind::Outside;
        QTest::newRow("red") << QPointF(288 + 192 * 2 + 96, 780) << 45 << Kind::Outside;
        QTest::newRow("1to18") << QPointF(288 + 192 * 5 + 96, 780) << 48 << Kind::Outside;
        // Bars across the vertical lines: left 0.19 W + 0.05 W k, 28.8 x 76.8.
        QTest::newRow("bar 101") << QPointF(379.2, 115.2) << 101 << Kind::Inside;
        QTest::newRow("bar 112") << QPointF(364.8 + 96 * 11 + 14, 115.2) << 112 << Kind::Inside;
        QTest::newRow("bar 136") << QPointF(379.2, 249.6 + 38) << 136 << Kind::Inside;
        QTest::newRow("bar 182") << QPointF(364.8 + 96 * 11 + 14, 441.6 + 38) << 182
                                 << Kind::Inside;
        // Circles of 20 on the horizontal lines: left 0.165 W + 0.025 W m.
        QTest::newRow("split 113") << QPointF(326.8, 188.2) << 113 << Kind::Inside;
        QTest::newRow("corner 114") << QPointF(374.8, 188.2) << 114 << Kind::Inside;
        QTest::newRow("split 115 off its line")
            << QPointF(326.8 + 96, 1080 * 0.172 + 10) << 115 << Kind::Inside;
        QTest::newRow("split 117 at 0.1 W") << QPointF(326.8 + 192, 202) << 117 << Kind::Inside;
        QTest::newRow("corner 149") << QPointF(374.8, 1080 * 0.335 + 10) << 149 << Kind::Inside;
        QTest::newRow("split 164 at 0.188 W")
            << QPointF(326.8 + 48 * 16, 1920 * 0.188 + 10) << 164 << Kind::Inside;
        QTest::newRow("street 183") << QPointF(326.8, 1080 * 0.49 + 10) << 183 << Kind::Inside;
        QTest::newRow("six-line 184") << QPointF(374.8, 1080 * 0.49 + 10) << 184 << Kind::Inside;
        QTest::newRow("street 205")
            << QPointF(326.8 + 48 * 22, 1080 * 0.49 + 10) << 205 << Kind::Inside;
        // Between two circles, the number under the gap answers.
        QTest::newRow("between 113 and 114") << QPointF(350.8, 188.2) << 34 << Kind::Number;
        // Just under a bar, the number again.
        QTest::newRow("under bar 101") << QPointF(379.2, 160) << 34 << Kind::Number;
        QTest::newRow("first chip") << QPointF(0, 0) << -1 << Kind::Chip;  // checked below
    }
    void layouterPointToCode() {
        QFETCH(QPointF, point);
        QFETCH(int, code);
        QFETCH(Kind, kind);
        const Timer36BoardLayouter l = layouterFor();
        if (code < 0) point = l.spot(0, Kind::Chip)->centre(), code = 0;
        const auto* hit = l.hitAt(point);
        QVERIFY2(hit, "nothing hit");
        QCOMPARE(hit->code, code);
        QCOMPARE(hit->kind, kind);
    }

    // Where tap areas overlap, the one listed last answers, and only it: the bar of the split
    // 101 lies across the line between 34 and 31.
    void overlappingAreasHitTheTopmost() {
        const Timer36BoardLayouter l = layouterFor();
        const QRectF number = l.spot(34, Kind::Number)->box, bar = l.spot(101, Kind::Inside)->box;
        QVERIFY(number.intersects(bar));
        const QRectF both = number & bar;
        QCOMPARE(l.hitAt(both.center())->code, 101);
        QCOMPARE(l.hitAt(QPointF(number.left() + 2, number.center().y()))->code, 34);
    }

    void layoutFollowsResize() {
        Timer36BoardLayouter l;
        l.setSize(kStage);
        const QRectF big = l.cell(17);
        l.spots();
        l.setSize(kStage);  // the same size: nothing to do
        l.spots();
        QCOMPARE(l.builds(), 1);
        l.setSize(kStage / 2);
        QCOMPARE(l.cell(17).width(), big.width() / 2);
        QCOMPARE(l.builds(), 2);
    }

    void coinLook_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("textW");
        QTest::newRow("5") << qint64(5) << "assets/timer_36/2.png" << 0.02;
        QTest::newRow("10") << qint64(10) << "assets/timer_36/5.png" << 0.015;
        QTest::newRow("50") << qint64(50) << "assets/timer_36/2.png" << 0.015;
        QTest::newRow("75 like 5") << qint64(75) << "assets/timer_36/2.png" << 0.015;
        QTest::newRow("150") << qint64(150) << "assets/timer_36/50.png" << 0.01;
        QTest::newRow("500") << qint64(500) << "assets/timer_36/100.png" << 0.01;
        QTest::newRow("1000") << qint64(1000) << "assets/timer_36/500.png" << 0.01;
        QTest::newRow("3000") << qint64(3000) << "assets/timer_36/1000.png" << 0.01;
        QTest::newRow("5000") << qint64(5000) << "assets/timer_36/3000.png" << 0.01;
    }
    void coinLook() {
        QFETCH(qint64, amount);
        QFETCH(QString, picture);
        QFETCH(double, textW);
        QCOMPARE(Timer36Board::coinPicture(amount), picture);
        QCOMPARE(Timer36Board::coinTextSize(amount, false, 1000), 1000 * textW);
        if (amount >= 100) QCOMPARE(Timer36Board::coinTextSize(amount, true, 1000), 8.0);
    }

    // Every position's centre, drawn through the table's projection, is hit back as that
    // position: taps follow the perspective (unmap(map(p)) == p over the whole board).
    void codesThroughTheProjection() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        Timer36Board board(c, t.ctx());
        board.resize(kStage.toSize());
        board.relayout();
        QVERIFY(board.projection().invertible());
        int checked = 0;
        for (const auto& s : board.boardLayouter().spots()) {
            const QPointF screen = board.toWidget(s.centre());
            QVERIFY(QRectF(QPointF(), kStage).contains(screen));
            const auto back = board.projection().unmap(screen);
            QVERIFY(back && std::abs(back->x() - s.centre().x()) < 0.05 &&
                    std::abs(back->y() - s.centre().y()) < 0.05);
            const auto hit = board.hitAt(screen);
            QVERIFY2(hit && hit->spot.code == s.code && hit->spot.kind == s.kind,
                     qPrintable(QStringLiteral("code %1").arg(s.code)));
            ++checked;
        }
        QCOMPARE(checked, 37 + 12 + 105 + 8);
    }

    // Real clicks on the shown board: a chip, then positions; a secondary click on a coin
    // takes the whole bet back (Divi 36), and on an inside position without a coin does
    // nothing.
    void tapsPlaceAndRemoveBets() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        Timer36Board board(c, t.ctx());
        board.resize(kStage.toSize());
        board.show();
        const auto click = [&](int code, Kind kind, Qt::MouseButton button = Qt::LeftButton) {
            const auto* s = board.boardLayouter().spot(code, kind);
            QTest::mouseClick(&board, button, {}, board.toWidget(s->centre()).toPoint());
        };
        Timer36Effects fx(t, c);
        click(3, Kind::Chip);  // 50
        QCOMPARE(c.selectedChip(), 50);
        QVERIFY(fx.take().contains("effects: play sounds/placechip.mp3"));
        click(17, Kind::Number);
        click(17, Kind::Number);
        click(17, Kind::Number);
        click(114, Kind::Inside);
        QCOMPARE(c.bets(), (timer36::BetList{{17, 150}, {114, 50}}));
        QCOMPARE(profile.wallet(), points(4800));
        // The coin on 17 shows 150 at the size for three digits.
        const auto coins = board.placedCoins();
        QCOMPARE(coins.size(), size_t(2));
        QCOMPARE(coins[0].amount, qint64(150));

        click(115, Kind::Inside, Qt::RightButton);  // no coin there
        QCOMPARE(c.bets().size(), size_t(2));
        QTest::mouseClick(&board, Qt::RightButton, {}, coins[0].centre.toPoint());
        QCOMPARE(c.bets(), (timer36::BetList{{114, 50}}));
        QCOMPARE(profile.wallet(), points(4950));
        click(114, Kind::Inside, Qt::RightButton);
        QVERIFY(c.bets().empty());
        QCOMPARE(profile.wallet(), points(5000));
    }

    void zevarSecondaryClickDoesNothing() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Zevar36Controller>();
        Timer36Board board(c, t.ctx());
        board.resize(kStage.toSize());
        board.show();
        c.chooseChip(10);
        c.activeSingleBet(40, 10, t.ctx());
        const auto coin = board.placedCoins().at(0);
        QTest::mouseClick(&board, Qt::RightButton, {}, coin.centre.toPoint());
        QCOMPARE(c.bets(), (timer36::BetList{{40, 10}}));
        // A tap on the coin adds the chip again.
        QTest::mouseClick(&board, Qt::LeftButton, {}, coin.centre.toPoint());
        QCOMPARE(c.bets(), (timer36::BetList{{40, 20}}));
    }

    // The board painted with a coin on every kind of place: each coin's centre shows the
    // coin, not the board under it (a layer or transform that draws nothing fails here).
    void renderingShowsCoinsWhereTheyLie() {
        TestApp t;
        signIn(t, 100000);
        auto& c = t.ctx().states.get<Divi36Controller>();
        Timer36Board board(c, t.ctx());
        board.resize(kStage.toSize());
        board.relayout();

        const auto paint = [&] {
            QImage img(kStage.toSize(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::black);
            QPainter p(&img);
            board.render(p);
            return img;
        };
        const QImage empty = paint();
        for (const auto& [code, amount] : kEveryKind) {
            c.chooseChip(amount);
            c.activeSingleBet(code, amount, t.ctx());
        }
        QCOMPARE(c.bets().size(), kEveryKind.size());
        const QImage withCoins = paint();
        const auto coins = board.placedCoins();
        QCOMPARE(coins.size(), kEveryKind.size());
        QCOMPARE(board.coinsPainted(), int(kEveryKind.size()) + 8);  // and the eight chips
        for (const auto& coin : coins) {
            // Just off the centre (the amount's text lies on it) the coin's picture shows.
            const QPoint at = (coin.centre + QPointF(0, coin.diameter * 0.35)).toPoint();
            QVERIFY2(withCoins.pixel(at) != empty.pixel(at),
                     qPrintable(QStringLiteral("no coin drawn for %1").arg(coin.code)));
            QVERIFY(coin.diameter > 5);
        }
        // The board itself was drawn: the top-left number's white border lies where mapped.
        const QRectF cell = board.boardLayouter().cell(34);
        const QPoint border =
            board.toWidget(cell.topLeft() + QPointF(cell.width() / 2, 2)).toPoint();
        QCOMPARE(QColor(empty.pixel(border)).lightness(), 255);
        // The static layer is built once and reused for the next frame.
        QCOMPARE(board.staticLayer().builds(), 1);
    }

    void resultMarkerOnlyWhileShown() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        Timer36Board board(c, t.ctx());
        board.resize(kStage.toSize());
        board.relayout();
        c.notifyData(2);  // 3 on the wheel
        QVERIFY(!board.markerRect());
        c.indResult(true);
        const auto marker = board.markerRect();
        QVERIFY(marker);
        // It stands over the cell of 3.
        const QRectF cell = board.boardLayouter().cell(3);
        const auto foot = board.projection().unmap(QPointF(marker->center().x(), marker->bottom()));
        QVERIFY(foot && cell.contains(*foot));
        c.notifyData(99);  // a position off the wheel shows no marker
        QVERIFY(!board.markerRect());
    }
};

QTEST_MAIN(TestTimer36Board)
#include "test_timer36_board.moc"
