// Every screen outside the tables by keyboard alone, as a player's keys arrive: each key goes
// to whatever widget has the focus in the window, and each sequence ends where the matching
// taps end (the same request, route, dialog or notice). Then the accessibility tree: every
// control shown on every screen has a name and a role.
#include "support/lobby_visits.h"

#include "app/games/common/board_view.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_top_panel.h"
#include "app/games/timer36/timer36_view.h"
#include "app/lobby/dashboard_help_dialog.h"
#include "app/lobby/point_transfer_page.h"
#include "app/session/login_screen.h"
#include "app/shell/exit_app_popup.h"
#include "ui/keyboard_focus.h"
#include "ui/live_region.h"
#include "ui/notice_box.h"
#include "ui/route_stack.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

// Where a sequence begins: on the login page with no session stored by the test, or in the lobby
// as openLobby leaves it.
enum class Start { Login, Lobby };

// Where a sequence must end.
struct Outcome {
    // Route and dialog are compared in every row, so an empty dialog demands that none is open.
    // The other fields are checked only when they are filled in.
    QString route;         // the route on top
    QString dialog;        // the object name (or class) of the dialog on top; empty: none
    QString focus;         // the object name of the focused widget, when it matters
    QString postUrl;       // a request that must have gone out, ending so
    // Only the pairs listed are compared; further fields in the request do not fail the row.
    QStringList postBody;  // "key=value" pairs of its body
    QString notice;        // a text notice that must be showing
};

struct Sequence {
    const char* name;
    Start start;
    // Played one at a time from the opening focus. In the lobby that is the first card: two
    // Backtabs go back to the menu button, Enter opens the menu on Pay History, and four Downs
    // from there reach Help.
    QStringList keys;  // key names, or "text:..." typed into the focused field
    Outcome outcome;
};

// Built once, on the first call; the data function and the test both index into this one list.
// Typed user names are expected in capitals in the request, "demo1" as "DEMO1", while passwords
// and the PIN are expected as typed.
const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> list = {
        {"login: the name field first, Tab to the password, Enter signs in",
         Start::Login,
         {"text:demo1", "Tab", "text:demo123", "Enter"},
         {"/login", "", "password", "login", {"username=DEMO1", "password=demo123"}, ""}},
        {"login: Enter with an empty name is refused as the tap is",
         Start::Login,
         {"Enter"},
         {"/login", "", "userName", "", {}, "Enter user name!"}},
        {"login: Tab on to the login button, Enter signs in",
         Start::Login,
         {"text:demo1", "Tab", "text:demo123", "Tab", "Tab", "Enter"},
         {"/login", "", "loginButton", "login", {"username=DEMO1"}, ""}},
        {"login: Shift+Tab from the name reaches the exit button; Enter asks",
         Start::Login,
         {"Backtab", "Enter"},
         {"/login", "LoginExitDialog", "", "", {}, ""}},
        {"login: Escape asks to exit, Escape again closes the question",
         Start::Login,
         {"Escape", "Escape"},
         {"/login", "", "userName", "", {}, ""}},
        {"lobby: Enter on the first card opens the roulette",
         Start::Lobby,
         {"Enter"},
         {"RouletteWheel", "", "", "", {}, ""}},
        {"lobby: Right, Enter opens Divi 36",
         Start::Lobby,
         {"Right", "Enter"},
         {"/divi36", "", "", "", {}, ""}},
        {"lobby: Right past the last card stays on it",
         Start::Lobby,
         {"Right", "Right", "Right", "Enter"},
         {"/zozErozid", "", "", "", {}, ""}},
        {"lobby: Escape asks to log out",
         Start::Lobby,
         {"Escape"},
         {"/dashboard", "ExitAppPopUp", "yes", "", {}, ""}},
        {"menu: Tab to the menu button, Enter opens it on its first entry",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter"},
         {"/dashboard", "DashboardMenu", "Pay History", "", {}, ""}},
        {"menu: Down, Enter opens the point history",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter", "Down", "Enter"},
         {"PointTransferHistoryPage", "", "", "", {}, ""}},
        {"menu: Escape closes it",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter", "Escape"},
         {"/dashboard", "", "menuButton", "", {}, ""}},
        {"transfer: the user name first; Enter in the PIN presses Transfer",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter", "Down", "Down", "Enter", "text:demo2", "Tab", "text:10",
          "Tab", "text:1234", "Enter"},
         {"/dashboard",
          "PointTransferPage",
          "pin",
          "transferAmount",
          {"receiver_username=DEMO2", "amount=10", "password=1234"},
          ""}},
        {"transfer: Tab to Close, Enter closes the dialog",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter", "Down", "Down", "Enter", "Tab", "Tab", "Tab", "Enter"},
         {"/dashboard", "", "menuButton", "", {}, ""}},
        {"point history: its Back button leaves it, as the back key does",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter", "Down", "Enter", "Enter"},
         {"/dashboard", "", "", "", {}, ""}},
        {"pay history: Enter on Back leaves it",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter", "Enter", "Enter"},
         {"/dashboard", "", "", "", {}, ""}},
        {"help: Tab to the phone's copy icon, Enter copies it",
         Start::Lobby,
         {"Backtab", "Backtab", "Enter", "Down", "Down", "Down", "Down", "Enter", "Enter"},
         {"/dashboard", "DashboardHelpDialog", "copyPhone", "", {}, "Phone copied!"}},
    };
    return list;
}

// "Enter" stands for the main Return key, not the one on the number pad. "Backtab" is the key Qt
// reports for Shift+Tab.
Qt::Key keyNamed(const QString& name) {
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Backtab"), Qt::Key_Backtab},
        {QStringLiteral("Right"), Qt::Key_Right},   {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Enter"), Qt::Key_Return},  {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Escape"), Qt::Key_Escape},
    };
    // A name missing from the table gives Key_unknown, so a new key name has to be added above
    // before a sequence can use it.
    return keys.value(name, Qt::Key_unknown);
}

// The key as the window delivers it: to the widget with the focus.
void press(TestApp& t, const QString& key) {
    // The focus is looked up again for each entry, since the one before may have moved it or
    // opened another page. Without a focused widget the window itself gets the key. The "text:"
    // prefix is five characters long, which is what mid(5) cuts off.
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : t.window.get();
    if (key.startsWith(QLatin1String("text:")))
        QTest::keyClicks(to, key.mid(5));
    else
        QTest::keyClick(to, keyNamed(key));
    settle();
    // A card acts 90 ms after its release; a page settles its focus on the next turn.
    t.timers.advance(200);
    // The timers may have opened a page or moved the focus, so events are worked through once more
    // before the next key looks for its target.
    settle();
}

// Returns nothing because QVERIFY leaves its function with a plain return on failure.
void open(TestApp& t, Start start) {
    if (start == Start::Lobby) {
        openLobby(t);
    } else {
        // Pushes the login page itself, then runs the timers that are due at once, so that the
        // page has settled its focus before the first key.
        t.start();
        t.nav().pushNamedAndRemoveUntil(QStringLiteral("/login"));
        t.timers.advance(0);
        settle();
    }
    // Qt reports a focused widget only while one of the application's windows is active. Without
    // this wait press() could send keys to the window instead of the field.
    t.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    settle();
}

// Null gives an empty name, which is how an Outcome says that no dialog may be open. A dialog
// without an object name goes by its class name.
QString dialogName(QWidget* d) {
    if (!d) return {};
    return d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className())
                                     : d->objectName();
}

// Empty when no text notice is showing; qobject_cast passes a null pointer through as null.
QString shownNotice(TestApp& t) {
    auto* box = qobject_cast<TextNoticeBox*>(t.ctx().notices.current(Notices::Kind::Text));
    return box ? box->text() : QString();
}

// The controls a player can reach on the screen: what Tab stops at.
QList<QWidget*> shownControls(QWidget* window) {
    QList<QWidget*> out;
    // isVisible() is true only if all the parents are shown too, which leaves out pages hidden
    // under others. The mask accepts any policy that includes Tab, such as StrongFocus, and drops
    // widgets that take focus by click alone.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) out << w;
    return out;
}

// Only for failure messages: class, object name and the parent's class, so that a control without
// a name can still be found.
QString describe(QWidget* w) {
    return QStringLiteral("%1 '%2' in %3")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className())
                               : QString());
}

// Every shown control, and every spot of a shown board, has a name and a role.
QStringList unnamed(QWidget* window) {
    // Gathers every gap before returning, so one run lists them all instead of stopping at the
    // first.
    QStringList missing;
    const auto check = [&](QAccessibleInterface* iface, const QString& what) {
        if (!iface) {
            missing << what + QStringLiteral(": no interface");
            return;
        }
        const QAccessible::Role role = iface->role();
        // A name made only of spaces counts as missing.
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            missing << what + QStringLiteral(": no name");
        // Client is the role Qt gives a plain widget that declares none, so it counts as missing
        // as well.
        if (role == QAccessible::NoRole || role == QAccessible::Client)
            missing << what + QStringLiteral(": no role");
    };
    for (QWidget* w : shownControls(window)) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        check(iface, describe(w));
        // A board is a single widget whose spots exist only as children in the accessibility tree.
        // The widget search cannot find them, so they are walked here.
        if (qobject_cast<games::BoardView*>(w) && iface)
            for (int i = 0; i < iface->childCount(); ++i)
                check(iface->child(i), describe(w) + QStringLiteral(" spot %1").arg(i));
    }
    return missing;
}

}  // namespace

class TestKeyboardScreens : public QObject {
    Q_OBJECT
private slots:
    // Each row carries an index into sequences(), so a Sequence itself need not pass through the
    // test's data table.
    void aKeySequenceEndsWhereTheTapsEnd_data() {
        QTest::addColumn<int>("which");
        for (size_t i = 0; i < sequences().size(); ++i)
            QTest::newRow(sequences()[i].name) << int(i);
    }
    void aKeySequenceEndsWhereTheTapsEnd() {
        QFETCH(int, which);
        const Sequence& s = sequences()[size_t(which)];
        TestApp t(QSize(1280, 720));
        open(t, s.start);
        // press() settles and runs the timers after each key, so every key meets the page that the
        // one before it opened.
        for (const QString& key : s.keys) press(t, key);

        const Outcome& o = s.outcome;
        QCOMPARE(t.nav().routeNames().last(), o.route);
        QWidget* top = t.nav().dialogs().isEmpty() ? nullptr : t.nav().dialogs().last();
        QCOMPARE(dialogName(top), o.dialog);
        if (!o.focus.isEmpty()) {
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), o.focus);
        }
        if (!o.postUrl.isEmpty()) {
            // Takes the first POST whose address ends as expected, passing over other requests
            // such as those that opening the lobby sends.
            const auto sent = std::find_if(t.api.calls.begin(), t.api.calls.end(), [&](auto& c) {
                return c.method == QStringLiteral("POST") && c.url.endsWith(o.postUrl);
            });
            QVERIFY2(sent != t.api.calls.end(), qPrintable(o.postUrl));
            for (const QString& pair : o.postBody) {
                const QString key = pair.section(QLatin1Char('='), 0, 0);
                // Everything after the first "=", so a value may contain that sign itself:
                // "username=DEMO1" gives "username" and "DEMO1".
                const QString value = pair.section(QLatin1Char('='), 1);
                // A key missing from the body reads as an empty string, so the comparison fails
                // and shows the value that was expected.
                QCOMPARE(QString::fromStdString(sent->body.value(key.toStdString(), "")), value);
            }
        }
        if (!o.notice.isEmpty()) QCOMPARE(shownNotice(t), o.notice);
    }

    void theRingShowsOnlyAfterTheKeyboardMovedTheFocus() {
        TestApp t(QSize(1280, 720));
        open(t, Start::Lobby);
        auto* lobby = lobby_visit::lobby(t);
        QVERIFY(lobby);
        QWidget* first = lobby->cards().front();
        QCOMPARE(QApplication::focusWidget(), first);
        // A mouse click must leave the ring hidden. The focus stays on the first card all the
        // same, since Right then leads to the second.
        QTest::mouseClick(t.window.get(), Qt::LeftButton, {}, QPoint(5, 600));
        QVERIFY(!KeyboardFocus::ringVisible());
        press(t, QStringLiteral("Right"));
        QWidget* second = lobby->cards()[1];
        QCOMPARE(QApplication::focusWidget(), second);
        // The ring is looked for inside the second card, so one drawn on another widget would not
        // do.
        auto* ring = second->findChild<QWidget*>(QStringLiteral("focusRing"));
        QVERIFY(ring && ring->isVisible());
    }

    // Enter on the empty name field is refused with a notice; the same words must also reach the
    // live region, from which a screen reader announces them.
    void theLoginsRefusalReachesTheLiveText() {
        TestApp t(QSize(1280, 720));
        open(t, Start::Login);
        press(t, QStringLiteral("Enter"));
        QCOMPARE(t.ctx().navigator.stack().liveRegion()->last(),
                 QStringLiteral("Enter user name!"));
    }

    void aTablesFiguresReadWhatTheyShow() {
        TestApp t(QSize(1280, 720));
        open(t, Start::Lobby);
        // Depends on the order of lobbyVisits(). If another screen moved into this place, the cast
        // below would give null and the test would stop there.
        QVERIFY(lobbyVisits()[1].open(t));  // Divi 36
        auto* view = qobject_cast<Timer36View*>(t.nav().topPage());
        QVERIFY(view);
        // A widget without an interface gives an empty name, so the check fails instead of
        // following a null pointer.
        const auto name = [](QWidget* w) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            return iface ? iface->text(QAccessible::Name) : QString();
        };
        // Only the beginning is compared, because the figures that follow depend on the state of
        // the game.
        QVERIFY(name(&view->topPanel().resultsColumn()).startsWith(QLatin1String("Last results")));
        QVERIFY(
            name(&view->topPanel().winningNumber()).startsWith(QLatin1String("Winning number")));
        // Every spot of the board reads its number or bet, the chips their value.
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&view->board());
        QStringList spots;
        for (int i = 0; i < board->childCount(); ++i)
            spots << board->child(i)->text(QAccessible::Name);
        // One sample of each kind: a single number, a dozen, a colour, a split and a chip. Each
        // must equal the full name of some spot.
        for (const char* expected : {"17", "1st 12", "Red", "Split 31 and 34", "Chip 10"})
            QVERIFY2(spots.contains(QString::fromLatin1(expected)), expected);
    }

    void everyControlOnEveryScreenHasANameAndARole_data() {
        QTest::addColumn<int>("visit");  // -1: the login screen, -2: the lobby
        QTest::newRow("login") << -1;
        QTest::newRow("lobby") << -2;
        // This is the lobby again, with its menu opened once the page is up, so the menu's entries
        // are checked too.
        QTest::newRow("lobby's menu") << -3;
        // Values from 0 up are places in lobbyVisits(), so a screen added to that list gets its
        // row here without further work.
        for (size_t i = 0; i < lobbyVisits().size(); ++i)
            QTest::newRow(lobbyVisits()[i].name) << int(i);
    }
    void everyControlOnEveryScreenHasANameAndARole() {
        QFETCH(int, visit);
        TestApp t(QSize(1280, 720));
        // Everything except the login row begins in the lobby, as both the menu and the visits are
        // opened from there.
        open(t, visit == -1 ? Start::Login : Start::Lobby);
        if (visit == -3) lobby_visit::lobby(t)->openMenu();
        if (visit >= 0) QVERIFY(lobbyVisits()[size_t(visit)].open(t));
        settle();
        // With no controls on the screen there would be no missing names either, and the test
        // would pass without having checked anything.
        QVERIFY(!shownControls(t.window.get()).isEmpty());
        const QStringList missing = unnamed(t.window.get());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestKeyboardScreens)
#include "test_keyboard_screens.moc"
