// The lobby: what opening it starts, the app bar's figures, the game cards' press animation
// and actions, the menu, the help dialog and the log-out confirmation.
#include "app/games/common/history_panel.h"
#include "app/lobby/dashboard_app_bar.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_help_dialog.h"
#include "app/lobby/dashboard_menu.h"
#include "app/lobby/dashboard_screen.h"
#include "app/lobby/lobby_entries.h"
#include "app/session/auth_view_model.h"
#include "app/session/session_test_support.h"
#include "app/shell/exit_app_popup.h"
#include "app/shell/features.h"
#include "app/shell/settings.h"
#include "ui/image_widget.h"
#include "ui/text_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace kavra;
using kavra::test::deviceCheck;
using kavra::test::noticeText;
using kavra::test::settle;
using kavra::test::storeSession;
using kavra::test::TestApp;

namespace {

// Looked up in the audio log both ways: it must be there once a card's action has run, and missing
// after a press that must do nothing.
const char* const kTapSoundLine = "background: play sounds/game_tap_sound.mp3";

// The application on a freshly opened dashboard, its opening steps done.
DashboardScreen* openDashboard(TestApp& t) {
    // The session is stored before the dashboard is pushed, so the page opens for a stored user;
    // appBarShowsNameAndBalance finds a name in the bar before any reply has come.
    t.start();
    storeSession(t);
    t.nav().pushNamedAndRemoveUntil("/dashboard");
    settle();
    // Runs what was queued with no delay. The profile request goes out only in this step, so a
    // test that carries on from here already has one request pending.
    t.timers.advance(0);
    // Gives null when the page on top is not a DashboardScreen.
    return qobject_cast<DashboardScreen*>(t.nav().topPage());
}

// The point is in the card's own coordinates, which is what QTest's mouse functions take for the
// widget they are given.
QPoint centreOf(DashboardGameCard* card) {
    return card->cardRect().center();
}

// Press and release are separate helpers so that a test can check the scale in between, drag away
// or let go somewhere else.
void press(DashboardGameCard* card) {
    QTest::mousePress(card, Qt::LeftButton, {}, centreOf(card));
}
void release(DashboardGameCard* card, QPoint at) {
    QTest::mouseRelease(card, Qt::LeftButton, {}, at);
}

// Stand-ins installed for the pages that the lobby opens by entry; where no feature offers one
// yet, the stand-in is added with the presentation the lobby expects of it.
struct InstalledPages {
    // Each test that uses this builds it before its TestApp, so the entries exist when the
    // application starts and are destroyed only after it.
    InstalledPages() {
        const std::pair<const char*, Presentation> pages[] = {
            {"RouletteWheel", Presentation::PopUpPage},
            {kPointTransferHistoryPage, Presentation::Page},
            {kPointTransferPage, Presentation::Dialog},
            {"RouletteGameHistory", Presentation::BoxedDialog},
        };
        for (const auto& [name, how] : pages) {
            // The builder below captures this string by value, because it runs long after the loop
            // variable is gone.
            const QString n = QString::fromLatin1(name);
            guards.push_back(std::make_unique<Features::Override>(
                RouteEntry{n,
                           [n](AppContext&, const QVariant&) {
                               auto* w = new QWidget;
                               w->setObjectName("installed " + n);
                               w->resize(200, 100);
                               return w;
                           },
                           how, false}));
        }
    }
    // Held by pointer, so the vector can grow without copying or moving an Override.
    std::vector<std::unique_ptr<Features::Override>> guards;
};

}  // namespace

// Each test builds its own TestApp, so routes, dialogs, requests and the audio log start afresh.
// Functions ending in _data supply the rows for the test of the same name.
class TestDashboard : public QObject {
    Q_OBJECT
private slots:
    // Takes the steps of openDashboard by hand, to look at the state between settle() and the
    // timer step.
    void openingRefreshesAndStartsTheDeviceCheck() {
        TestApp t;
        t.start();
        storeSession(t);
        t.nav().pushNamedAndRemoveUntil("/dashboard");
        settle();
        // Nothing before the first frame.
        QCOMPARE(t.api.total, 0);
        QVERIFY(!deviceCheck(t));
        t.timers.advance(0);
        QCOMPARE(t.api.total, 1);
        QVERIFY(t.api.pending().url.endsWith("/profile/42"));
        QVERIFY(deviceCheck(t));

        // Every opening repeats both.
        t.nav().pushNamedAndRemoveUntil("/dashboard");
        // The test has not answered the first request, so the count going from 1 to 2 also shows
        // that an unanswered refresh does not hold back the next one.
        t.timers.advance(0);
        QCOMPARE(t.api.total, 2);
        QCOMPARE(t.ctx().states.get<AuthViewModel>().hasDeviceCheck(), true);
    }

    void appBarShowsNameAndBalance() {
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        QVERIFY(d);
        // Before any reply the bar shows the stored name and a zero balance. The reply then
        // replaces both, and its whole number 1250 is shown with two decimals.
        QCOMPARE(d->appBar()->shownUserName(), QString("TEST"));
        QCOMPARE(d->appBar()->shownBalance(), QString("0.00"));
        t.api.replyText(R"({"success":true,"data":{"username":"DEMO1","status":1,"wallet":1250}})");
        QCOMPARE(d->appBar()->shownUserName(), QString("DEMO1"));
        QCOMPARE(d->appBar()->shownBalance(), QString("1250.00"));
        // The line is looked for by its text among all the text widgets of the bar, so the test
        // does not depend on where it sits.
        const auto texts = d->appBar()->findChildren<TextWidget*>();
        const bool amusement = std::any_of(texts.begin(), texts.end(), [](TextWidget* w) {
            return w->text() == "STRICTLY FOR AMUSEMENT ONLY";
        });
        QVERIFY(amusement);
    }

    void layout() {
        TestApp t(QSize(1600, 900));
        DashboardScreen* d = openDashboard(t);
        QCOMPARE(d->appBar()->geometry(), QRect(0, 0, 1600, 81));
        QCOMPARE(d->cards().size(), size_t(3));
        QStringList images;
        for (DashboardGameCard* c : d->cards()) {
            images << c->model().image;
            QCOMPARE(c->cardSize(), QSize(432, 495));
            // cardRect() is relative to the card and pos() to the card's parent; the sum can be
            // compared with the bar's height. The picture starts at 81 + 135 = 216.
            const QRect onScreen = c->cardRect().translated(c->pos());
            QCOMPARE(onScreen.top(), 81 + 135);
        }
        QCOMPARE(images, QStringList({"assets/3.png", "assets/4.png", "assets/2.png"}));
        // Centred, 2% of the width apart.
        const QRect first = d->cards().front()->cardRect().translated(d->cards().front()->pos());
        const QRect second = d->cards()[1]->cardRect().translated(d->cards()[1]->pos());
        // QRect::right() is the last column inside the rectangle, so one more is taken off to get
        // the gap: 2% of 1600 is 32.
        QCOMPARE(second.left() - first.right() - 1, 32);
        // The row is 3 * 432 + 2 * 32 = 1360 wide, which leaves 240, or 120 on each side. One
        // pixel of rounding is allowed.
        QVERIFY(qAbs(first.left() - (1600 - (3 * 432 + 2 * 32)) / 2) <= 1);
    }

    void cardActions_data() {
        QTest::addColumn<int>("card");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QString>("topPage");
        QTest::newRow("roulette, the real screen")
            << 0 << false << QStringList({"/dashboard", "RouletteWheel"}) << "RouletteWheel";
        QTest::newRow("roulette") << 0 << true << QStringList({"/dashboard", "RouletteWheel"})
                                  << "installed RouletteWheel";
        QTest::newRow("divi 36") << 1 << false << QStringList({"/dashboard", "/divi36"}) << "";
        // This card's route replaces the whole stack, so no "/dashboard" remains under it; the
        // other two cards open above the lobby.
        QTest::newRow("zoz erozid") << 2 << false << QStringList({"/zozErozid"}) << "";
    }
    void cardActions() {
        QFETCH(int, card);
        QFETCH(bool, installed);
        QFETCH(QStringList, routes);
        QFETCH(QString, topPage);
        std::optional<InstalledPages> pages;
        if (installed) pages.emplace();
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        DashboardGameCard* c = d->cards()[size_t(card)];
        press(c);
        // The target scale goes through three values: 0.9 while held, 1.06 from the release until
        // the action, and 1.0 once the action runs.
        QCOMPARE(c->targetScale(), 0.9);
        release(c, centreOf(c));
        QCOMPARE(c->targetScale(), 1.06);
        // Tests the delay on both sides of its edge: after 89 ms there is neither route nor sound,
        // and the one millisecond that makes it 90 brings both.
        t.timers.advance(89);
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
        QVERIFY(!t.audio.log.contains(kTapSoundLine));
        t.timers.advance(1);
        QCOMPARE(c->targetScale(), 1.0);
        QCOMPARE(t.nav().routeNames(), routes);
        QVERIFY(t.audio.log.contains(kTapSoundLine));
        if (!topPage.isEmpty()) QCOMPARE(t.nav().topPage()->objectName(), topPage);
    }

    // The lobby lays out what the features registered, in their order, and names no game: a
    // card registered later takes its place in the row, carries its title and opens its target
    // as its entry says; a menu entry falls in between the lobby's own.
    void showsTheRegisteredCardsInOrder() {
        // Joins picture and title into one string per card, for example "assets/4.png Divi 36", so
        // a single comparison covers order, picture and title.
        const auto cardsOf = [](DashboardScreen* d) {
            QStringList out;
            for (DashboardGameCard* c : d->cards())
                out << c->model().image + " " + c->accessibleName();
            return out;
        };
        {
            // The row without the extra feature. The inner scope ends this application before that
            // feature is registered.
            TestApp t;
            QCOMPARE(cardsOf(openDashboard(t)),
                     QStringList({"assets/3.png Roulette", "assets/4.png Divi 36",
                                  "assets/2.png Zoz Erozid"}));
        }
        // Registered before the TestApp is built. The 15 beside the card puts it second in the
        // row, and the 45 beside the menu entry puts that one between Game History and Help.
        Features::Scoped later({QStringLiteral("later"),
                                200,
                                {},
                                {{QStringLiteral("/later"),
                                  [](AppContext&, const QVariant&) -> QWidget* {
                                      auto* w = new QWidget;
                                      w->setObjectName("later page");
                                      return w;
                                  }}},
                                {},
                                {{QStringLiteral("assets/card.png"), QStringLiteral("Later"), 15,
                                  QStringLiteral("/later"), CardOpening::Above}},
                                {{QStringLiteral("Later History"), 45, QStringLiteral("/later")}}});
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        QCOMPARE(cardsOf(d), QStringList({"assets/3.png Roulette", "assets/card.png Later",
                                          "assets/4.png Divi 36", "assets/2.png Zoz Erozid"}));
        QCOMPARE(d->openMenu()->titles(),
                 QStringList({"Pay History", "Point History", "Point Transfer", "Game History",
                              "Later History", "Help", "Log Out"}));
        // The menu was opened only to read its titles and is still the dialog on top, so it is
        // closed before the card is pressed.
        t.nav().closeDialog(t.nav().dialogs().last());
        DashboardGameCard* c = d->cards()[1];
        press(c);
        release(c, centreOf(c));
        // Follows the card's own constant, whereas cardActions and
        // aCardNoLongerOnScreenRunsNothing write out 90 and have to change together with it.
        t.timers.advance(DashboardGameCard::kActionDelayMs);
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard", "/later"}));
        QCOMPARE(t.nav().topPage()->objectName(), QString("later page"));
        QVERIFY(t.audio.log.contains(kTapSoundLine));
    }

    void aPressDraggedOffRunsNothing() {
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        DashboardGameCard* c = d->cards()[1];
        press(c);
        QTest::mouseMove(c, QPoint(-5, -5));
        // A synthetic move without a pressed button is not a drag; send one that is.
        QMouseEvent move(QEvent::MouseMove, QPointF(-5, -5), c->mapToGlobal(QPointF(-5, -5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // The event names no changed button but lists the left one as held, which is how a drag
        // looks. sendEvent delivers it before returning, so the scale can be checked at once.
        QCoreApplication::sendEvent(c, &move);
        QCOMPARE(c->targetScale(), 1.0);
        release(c, QPoint(-5, -5));
        // Far longer than the 90 ms delay, so an action that was only late would be caught as
        // well.
        t.timers.advance(1000);
        QCOMPARE(c->targetScale(), 1.0);
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
        QVERIFY(!t.audio.log.contains(kTapSoundLine));

        // Released outside without a move in between: no action either.
        press(c);
        // Lets go 20 pixels past the right edge. With no move event before it, the release itself
        // has to notice that it is outside the card.
        release(c, QPoint(c->width() + 20, 0));
        t.timers.advance(1000);
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
    }

    void aCardNoLongerOnScreenRunsNothing() {
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        DashboardGameCard* c = d->cards()[1];
        press(c);
        release(c, centreOf(c));
        // The tap was complete, so its action is already waiting when the lobby is replaced.
        // Neither the route nor the sound may follow. The card pointer is not used from here on,
        // since its page has left the stack.
        t.nav().pushNamedAndRemoveUntil("/login");
        t.timers.advance(90);
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QVERIFY(!t.audio.log.contains(kTapSoundLine));
    }

    void menu() {
        TestApp t(QSize(1600, 900));
        DashboardScreen* d = openDashboard(t);
        // Goes through the real button, where other tests call openMenu() directly.
        QTest::mouseClick(d->appBar()->menuButton(), Qt::LeftButton);
        QCOMPARE(t.nav().dialogs().size(), 1);
        auto* menu = qobject_cast<DashboardMenu*>(t.nav().dialogs().first());
        QVERIFY(menu);
        QCOMPARE(menu->titles(), QStringList({"Pay History", "Point History", "Point Transfer",
                                              "Game History", "Help", "Log Out"}));
        // 12% of W wide, 10% of H from the top and 8% of W from the right.
        QCOMPARE(menu->width(), 192);
        QCOMPARE(menu->y(), 90);
        // right() is the last column inside, hence the + 1. With 8% of 1600 being 128, the menu's
        // edge is at 1472.
        QCOMPARE(menu->geometry().right() + 1, 1600 - 128);
        // Every title is one whole line inside the panel picture's inner frame, in one size.
        const double inset = menu->width() * 0.036;
        for (const QString& title : menu->titles()) {
            auto* label = static_cast<TextWidget*>(menu->entryWidget(title));
            // One line equal to the title means that it was neither wrapped nor cut short.
            QCOMPARE(label->laidOutLines(), QStringList({title}));
            // Measures the text itself in the label's own font, because the widget's width would
            // not show text running past its edge.
            const QFontMetricsF metrics(label->style().font());
            QVERIFY2(label->x() >= inset &&
                         label->x() + metrics.horizontalAdvance(title) <= menu->width() - inset,
                     qPrintable(title));
            // Pay History serves as the yardstick: a longer title may not be shrunk alone to make
            // it fit.
            QCOMPARE(label->style().size,
                     static_cast<TextWidget*>(menu->entryWidget("Pay History"))->style().size);
        }
        // A tap outside closes it.
        QTest::mouseClick(menu->parentWidget(), Qt::LeftButton, {}, QPoint(5, 800));
        // The click at (5, 800) went to the menu's parent, well to the left of the menu, which
        // covers x from 1280 to 1471.
        QVERIFY(t.nav().dialogs().isEmpty());
    }

    // A dialog is not a route, so the rows that open one expect the stack to stay at "/dashboard"
    // and name the dialog in "shown". An empty "shown" ends the check at the routes.
    void menuEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QString>("shown");  // the top dialog's or page's object name
        QTest::newRow("pay history")
            << "Pay History" << false << QStringList({"/dashboard", "/payHistory"}) << "";
        QTest::newRow("point history, the real page")
            << "Point History" << false << QStringList({"/dashboard", "PointTransferHistoryPage"})
            << "PointTransferHistoryPage";
        QTest::newRow("point history")
            << "Point History" << true << QStringList({"/dashboard", "PointTransferHistoryPage"})
            << "installed PointTransferHistoryPage";
        QTest::newRow("point transfer, the real dialog")
            << "Point Transfer" << false << QStringList({"/dashboard"}) << "PointTransferPage";
        QTest::newRow("point transfer") << "Point Transfer" << true << QStringList({"/dashboard"})
                                        << "installed PointTransferPage";
        QTest::newRow("game history") << "Game History" << true << QStringList({"/dashboard"})
                                      << "installed RouletteGameHistory";
        QTest::newRow("help") << "Help" << false << QStringList({"/dashboard"})
                              << "DashboardHelpDialog";
        QTest::newRow("log out") << "Log Out" << false << QStringList({"/login"}) << "";
    }
    void menuEntries() {
        QFETCH(QString, entry);
        QFETCH(bool, installed);
        QFETCH(QStringList, routes);
        QFETCH(QString, shown);
        std::optional<InstalledPages> pages;
        if (installed) pages.emplace();
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        // A QPointer turns null when its object is destroyed, so the check after the click proves
        // that the menu is gone and not just hidden.
        QPointer<DashboardMenu> menu = d->openMenu();
        QWidget* label = menu->entryWidget(entry);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        settle();
        QVERIFY(!menu);
        QCOMPARE(t.nav().routeNames(), routes);
        if (entry == "Log Out") {
            // At once, without asking.
            QVERIFY(t.nav().dialogs().isEmpty());
            // The token must have left the preferences too; a change of route alone would leave
            // the session stored.
            QVERIFY(!t.prefs.values.contains("token"));
            return;
        }
        if (shown.isEmpty()) return;
        // An open dialog lies above the page, so it is looked at first.
        QWidget* top = t.nav().dialogs().isEmpty() ? t.nav().topPage() : t.nav().dialogs().last();
        // The outermost widget may be a box around the page asked for, so the name is also
        // searched for inside it. If it is not found, the pointer is null and the next check
        // fails.
        if (top->objectName() != shown) top = top->findChild<QWidget*>(shown);
        QVERIFY2(top, qPrintable(shown));
    }

    void dialogsOfLaterFeaturesKeepTheirBackdrops() {
        InstalledPages pages;
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        // The transfer dialog ignores taps outside; the game history closes on one.
        d->openMenu()->tap("Point Transfer");
        QTest::mouseClick(t.nav().dialogs().last()->parentWidget(), Qt::LeftButton, {},
                          QPoint(2, 2));
        QCOMPARE(t.nav().dialogs().size(), 1);
        // The dialog ignores taps outside, but a back request must still close it.
        t.nav().requestBack();
        QVERIFY(t.nav().dialogs().isEmpty());
        d->openMenu()->tap("Game History");
        QCOMPARE(t.nav().dialogs().size(), 1);
        // The same tap at (2, 2) that left the transfer dialog open has to close this one.
        QTest::mouseClick(t.nav().dialogs().last()->parentWidget(), Qt::LeftButton, {},
                          QPoint(2, 2));
        QVERIFY(t.nav().dialogs().isEmpty());
    }

    // The game history opened from the lobby lies in a white box: its close picture closes the
    // box, so the next click reaches the lobby again; and the box shows no white corners past
    // the panel's rounded frame.
    void gameHistoryClosesFromTheLobby() {
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        d->openMenu()->tap("Game History");
        QCOMPARE(t.nav().dialogs().size(), 1);
        // The dialog on the stack is the box; the panel is found as a child inside it.
        QWidget* box = t.nav().dialogs().last();
        auto* panel = box->findChild<games::HistoryPanel*>();
        QVERIFY(panel);
        settle();
        // Nothing white-ish in the corners, outside and along the panel's rounded edge.
        const QImage shot =
            t.window->grab(QRect(box->mapTo(t.window.get(), QPoint()), box->size())).toImage();
        // The grabbed image is counted in device pixels, so the 24 logical pixels are scaled: at a
        // ratio of 2 the square is 48 wide.
        const int corner = int(24 * shot.devicePixelRatio());
        // Walks the two top corners together, each point (x, y) along with its mirror image at
        // width - 1 - x.
        for (int y = 0; y < corner; ++y)
            for (int x = 0; x < corner; ++x)
                for (const QPoint at : {QPoint(x, y), QPoint(shot.width() - 1 - x, y)}) {
                    const QColor c = shot.pixelColor(at);
                    // Both conditions are needed: white has lightness 255 and saturation 0 and is
                    // caught, while a strongly coloured light frame passes because of its
                    // saturation.
                    QVERIFY2(!(c.lightness() > 200 && c.hslSaturation() < 60),
                             qPrintable(QStringLiteral("white at %1,%2").arg(at.x()).arg(at.y())));
                }
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        settle();
        QVERIFY(t.nav().dialogs().isEmpty());
    }

    void helpCopiesAndStaysOpen() {
        // Filled in before the TestApp is built, as its constructor takes the settings.
        Settings settings;
        settings.supportPhone = "+1 555 0199";
        settings.supportEmail = "help@kavra.test";
        TestApp t(QSize(1280, 720), settings);
        DashboardScreen* d = openDashboard(t);
        d->openHelp();
        auto* help = qobject_cast<DashboardHelpDialog*>(t.nav().dialogs().last());
        QVERIFY(help);
        const auto texts = help->findChildren<TextWidget*>();
        QStringList lines;
        for (TextWidget* w : texts) lines << w->text();
        QVERIFY(lines.contains("Welcome, Kavra Games"));
        QVERIFY(lines.contains("If any Game or Payment related Query's, We are available 24x7!"));
        QVERIFY(lines.contains("Phone: +1 555 0199"));
        QVERIFY(lines.contains("Email: help@kavra.test"));

        // The dialog shows the number after "Phone: ", but the clipboard must receive the number
        // alone.
        QTest::mouseClick(help->findChild<QWidget*>("copyPhone"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("+1 555 0199"));
        QCOMPARE(noticeText(t), QString("Phone copied!"));
        QCOMPARE(t.nav().dialogs().size(), 1);
        // Copying again replaces both the clipboard's text and the notice, and the dialog is still
        // the only one open.
        QTest::mouseClick(help->findChild<QWidget*>("copyEmail"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("help@kavra.test"));
        QCOMPARE(noticeText(t), QString("Email copied!"));
        QCOMPARE(t.nav().dialogs().size(), 1);
    }

    void logOutAsksFirst_data() {
        QTest::addColumn<bool>("byBack");
        QTest::newRow("log-out button") << false;
        QTest::newRow("back request") << true;
    }
    void logOutAsksFirst() {
        QFETCH(bool, byBack);
        TestApp t;
        DashboardScreen* d = openDashboard(t);
        // With no dialog open, a back request in the lobby has to raise the same question as the
        // button.
        if (byBack)
            t.nav().requestBack();
        else
            QTest::mouseClick(d->appBar()->logOutButton(), Qt::LeftButton);
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
        auto* popup = qobject_cast<ExitAppPopUp*>(t.nav().dialogs().last());
        QVERIFY(popup);
        // No is tried first because it leaves the lobby and its session in place for the second
        // round; Yes ends both.
        popup->tapNo();
        QVERIFY(t.nav().dialogs().isEmpty());
        QVERIFY(t.prefs.values.contains("token"));

        d->confirmLogOut();
        qobject_cast<ExitAppPopUp*>(t.nav().dialogs().last())->tapYes();
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QVERIFY(!t.prefs.values.contains("token"));
    }
};

// The .moc file is included below because a class with Q_OBJECT is defined in this source file;
// without it the class would have no meta-object code to link.
QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"
