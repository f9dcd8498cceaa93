// The wallet side pages: the pay history's fixed list and tabs, the amount tiles of the
// withdrawal and add-balance pages, and their shared "Back" button.
#include "app/lobby/amount_tiles_screen.h"
#include "app/lobby/pay_history.h"
#include "app/session/profile_view_model.h"
#include "app/session/session_test_support.h"
#include "app/shell/typed_registry.h"
#include "ui/box_button.h"
#include "ui/gif_widget.h"
#include "ui/text_widget.h"

#include <QTest>

using namespace kavra;
using kavra::test::settle;
using kavra::test::TestApp;

namespace {

// The application on the login page (the splash moves there after three seconds), with
// `route` opened above it.
template <typename Page>
Page* openAboveLogin(TestApp& t, const QString& route) {
    // The fake timers are advanced instead of waiting three real seconds. The first settle lets
    // the login page take its place before the route is pushed, and the second lets the new page
    // finish opening. The result is null if the page on top is not a Page, so callers check it
    // before use.
    t.start();
    t.timers.advance(3000);
    settle();
    t.nav().pushNamed(route);
    settle();
    return qobject_cast<Page*>(t.nav().topPage());
}

// Settles after the click, so the checks that follow see its effects without waiting themselves.
void tap(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
}

QColor colorOf(TextWidget* w) {
    return w->style().color;
}

// Colour of the selected tab's label; the other tab is white.
const QColor kOrange(0xCD, 0x85, 0x00);

}  // namespace

class TestWalletPages : public QObject {
    Q_OBJECT
private slots:
    void payHistoryShowsTheFixedDepositsAndAnEmptyWithdrawalTab() {
        TestApp t;
        auto* page = openAboveLogin<PayHistory>(t, "/payHistory");
        QVERIFY(page);
        QCOMPARE(page->selectedTab(), 0);
        QCOMPARE(page->headingTexts(),
                 QStringList({"Order Number", "Amount", "Time", "Payment Status"}));
        const QList<QStringList> deposits = {
            {"202406261812", "\u20B9200", "26-jun-2024, 10:01AM", "Processing"},
            {"202406261813", "\u20B9100", "26-jun-2024, 12:05PM", "Completed"},
            {"202406261814", "\u20B9300", "26-jun-2024, 06:05PM", "Rejected"},
        };
        QCOMPARE(page->visibleRows(), deposits);
        const std::vector<TextWidget*> status = page->statusCells();
        QCOMPARE(status.size(), size_t(3));
        // The three rows carry the status codes 0, 1 and 2 in order, so each cell is compared with
        // the colour of its own code.
        QCOMPARE(colorOf(status[0]), DepositModel::statusColor(0));
        QCOMPARE(colorOf(status[1]), DepositModel::statusColor(1));
        QCOMPARE(colorOf(status[2]), DepositModel::statusColor(2));
        QCOMPARE(colorOf(page->tabs()[0]), kOrange);
        QCOMPARE(colorOf(page->tabs()[1]), QColor(Qt::white));

        tap(page->tabs()[1]);
        QCOMPARE(page->selectedTab(), 1);
        // An empty tab still shows one row, made of a single message cell, and that row has no
        // status cell.
        QCOMPARE(page->visibleRows(), QList<QStringList>({{"No Data Available!"}}));
        QVERIFY(page->statusCells().empty());
        // The third heading depends on the tab: "Time" for deposits, "Request Time" for
        // withdrawals.
        QCOMPARE(page->headingTexts()[2], QString("Request Time"));
        QCOMPARE(colorOf(page->tabs()[0]), QColor(Qt::white));
        QCOMPARE(colorOf(page->tabs()[1]), kOrange);

        // Going back must restore both the rows and the heading, not just the tab's colour.
        tap(page->tabs()[0]);
        QCOMPARE(page->visibleRows(), deposits);
        QCOMPARE(page->headingTexts()[2], QString("Time"));
        // Nothing here reaches the server.
        QCOMPARE(t.api.total, 0);
    }

    void statusWordsAndColours_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        const QColor yellow(0xFF, 0xEB, 0x3B), green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
        QTest::newRow("0") << 0 << "Processing" << yellow;
        QTest::newRow("1") << 1 << "Completed" << green;
        QTest::newRow("2") << 2 << "Rejected" << red;
        // Codes outside 0 to 2, above or below, fall back to "Rejected" in red, so an unexpected
        // status does not read as completed.
        QTest::newRow("unknown") << 7 << "Rejected" << red;
        QTest::newRow("negative") << -1 << "Rejected" << red;
    }
    void statusWordsAndColours() {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(DepositModel::statusText(status), text);
        QCOMPARE(DepositModel::statusColor(status), colour);
    }

    void payHistoryLayout() {
        // A 1600 x 900 window turns the layout's fractions into whole pixels, so exact values can
        // be compared.
        TestApp t(QSize(1600, 900));
        auto* page = openAboveLogin<PayHistory>(t, "/payHistory");
        QCOMPARE(page->backButton()->geometry(), QRect(0, 0, 192, 45));
        // Headings under a 0.3 H band, the list box 0.58 H high, both 0.9 W wide and centred.
        const QRect list = page->listBox()->geometry();
        // 0.9 x 1600 = 1440 wide and 0.58 x 900 = 522 high; centring leaves (1600 - 1440) / 2 = 80
        // on the left.
        QCOMPARE(list.size(), QSize(1440, 522));
        QCOMPARE(list.left(), 80);
        const QRect heading = page->headings()[0]->geometry();
        // The columns have unequal widths: 352, 320, 368 and the remaining 400, which add up to
        // 1440. The fourth therefore starts at 352 + 320 + 368 = 1040.
        QCOMPARE(heading.width(), 352);
        QCOMPARE(page->headings()[1]->geometry().left(), 352);
        QCOMPARE(page->headings()[3]->geometry().left(), 352 + 320 + 368);
        // QRect::right() is left + width - 1, so one is added to get the true edge.
        QCOMPARE(page->headings()[3]->geometry().right() + 1, 1440);
        // Mapped to the page because geometry() is relative to the parent. The "Back" button takes
        // 45 and the band 0.3 x 900 = 270, so the headings start at 315.
        QCOMPARE(page->headings()[0]->mapTo(page, QPoint(0, 0)).y(), 45 + 270);
    }

    void amountTiles_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("button");
        // The two pages differ in the button's width: 480 is 0.3 of the 1600 window and 352 is
        // 0.22 of it.
        QTest::addColumn<int>("buttonWidth");
        QTest::newRow("withdrawal") << "/withdrawal"
                                    << "Withdrawal Amount" << 480;
        QTest::newRow("add balance") << "/addBalance"
                                     << "Add Amount" << 352;
    }
    void amountTiles() {
        QFETCH(QString, route);
        QFETCH(QString, button);
        QFETCH(int, buttonWidth);
        TestApp t(QSize(1600, 900));
        auto* page = openAboveLogin<AmountTilesScreen>(t, route);
        QVERIFY(page);
        QCOMPARE(page->amountButton()->text(), button);

        QList<int> values;
        for (AmountTile* tile : page->tiles()) {
            values << tile->coin().value;
            // A picture that failed to load is reported by its path. More than one frame shows
            // that it is really animated.
            QVERIFY2(tile->picture()->isValid(), qPrintable(tile->coin().image));
            QVERIFY(tile->picture()->frameCount() > 1);
            QVERIFY(tile->picture()->isPlaying());
            // The grid is 0.8 x 1600 = 1280 wide. Four tiles with three gaps of 10 leave 1250 / 4
            // = 312.5, cut to 312, and the height is half of that.
            QCOMPARE(tile->size(), QSize(312, 156));
        }
        QCOMPARE(values, QList<int>({100, 200, 300, 500, 1000, 3000, 5000, 10000}));
        QCOMPARE(page->tiles()[7]->coin().image, QString("assets/coin/add_10k.gif"));
        // A grid 0.8 W wide, centred, 0.3 H below the "Back" button, spaced by 10.
        QCOMPARE(page->tiles()[0]->pos(), QPoint(160, 45 + 270));
        // With four tiles to a row, tile 5 is the second one in the second row: 312 + 10 = 322
        // across and 156 + 10 = 166 down.
        QCOMPARE(page->tiles()[5]->pos(), QPoint(160 + 322, 45 + 270 + 166));
        // Two rows of 156 and a gap of 10 make the grid 322 high, and the button sits 45 below it.
        // For a width of 480 its left edge is (1600 - 480) / 2 = 560.
        QCOMPARE(page->amountButton()->geometry(),
                 QRect((1600 - buttonWidth) / 2, 45 + 270 + 322 + 45, buttonWidth, 99));

        // Gathers every selected tile, so a tap that leaves the old tile selected as well is
        // caught; selectedIndex() alone would not show it.
        const auto selectedTiles = [page] {
            QList<int> out;
            for (size_t i = 0; i < page->tiles().size(); ++i)
                if (page->tiles()[i]->isSelected()) out << int(i);
            return out;
        };
        // The first tile is selected from the start, without a tap.
        QCOMPARE(page->selectedIndex(), 0);
        QCOMPARE(selectedTiles(), QList<int>({0}));
        tap(page->tiles()[6]);
        QCOMPARE(page->selectedIndex(), 6);
        QCOMPARE(selectedTiles(), QList<int>({6}));

        // The button changes nothing at all.
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        // Balance and sound log are copied before the tap, so the checks below compare against the
        // state just before it.
        const QString balance = profile.walletText();
        const QStringList audio = t.audio.log;
        tap(page->amountButton());
        QCOMPARE(page->selectedIndex(), 6);
        QCOMPARE(t.nav().routeNames(), QStringList({"/login", route}));
        QVERIFY(t.nav().dialogs().isEmpty());
        for (auto kind : {Notices::Kind::Text, Notices::Kind::Image, Notices::Kind::DarkText})
            QVERIFY(!t.ctx().notices.isShowing(kind));
        QCOMPARE(t.api.total, 0);
        QCOMPARE(profile.walletText(), balance);
        QCOMPARE(t.audio.log, audio);
    }

    void tilePicturesRunOnlyWhileOnShow() {
        TestApp t;
        auto* page = openAboveLogin<AmountTilesScreen>(t, "/addBalance");
        GifWidget* gif = page->tiles()[0]->picture();
        QVERIFY(gif->isPlaying());
        // Any page pushed on top will do: it covers the tiles, and popping it shows them again.
        t.nav().pushNamed("/payHistory");
        settle();
        QVERIFY(!gif->isPlaying());
        t.nav().pop();
        settle();
        QVERIFY(gif->isPlaying());
    }

    void backClosesOnlyThePageOnTop_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("pay history") << "/payHistory";
        QTest::newRow("withdrawal") << "/withdrawal";
        QTest::newRow("add balance") << "/addBalance";
    }
    void backClosesOnlyThePageOnTop() {
        QFETCH(QString, route);
        TestApp t;
        auto* lower = openAboveLogin<WalletPageFrame>(t, route);
        QVERIFY(lower);
        // The same route is opened twice, so the two pages differ only in their place in the stack
        // and closing by route name could not tell them apart.
        t.nav().pushNamed(route);
        settle();
        auto* upper = qobject_cast<WalletPageFrame*>(t.nav().topPage());
        QCOMPARE(t.nav().routeNames(), QStringList({"/login", route, route}));

        // A tap that reaches a covered page (a double tap on a closing one) closes nothing.
        tap(lower->backButton());
        QCOMPARE(t.nav().routeNames(), QStringList({"/login", route, route}));

        tap(upper->backButton());
        QCOMPARE(t.nav().routeNames(), QStringList({"/login", route}));
        // Compares pointers: the page uncovered is the original object, not a rebuilt one.
        QCOMPARE(t.nav().topPage(), lower);
        tap(lower->backButton());
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QCOMPARE(t.nav().topPage()->objectName(), QString("LoginScreen"));
    }
};

QTEST_MAIN(TestWalletPages)
#include "test_wallet_pages.moc"
