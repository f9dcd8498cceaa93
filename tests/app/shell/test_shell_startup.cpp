/*
 * Starts the whole app with a recorded window manager, a hand-driven clock and reachability probes
 * that wait for an answer, then checks startup, full-screen recovery, routing and connectivity.
 * The window manager logs its calls in wm.calls, so comparing that list checks order and extra
 * calls at once. Probes stay in reachability.pending until a test answers them, which lets it
 * choose the order of the answers. The feature tests check the route table and shared states that
 * features fill.
 */
#include "support/test_app.h"

#include "app/games/roulette/roulette_bet_view_model.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/lobby/transfer_view_model.h"
#include "app/session/auth_view_model.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/connectivity_controller.h"
#include "app/shell/features.h"
#include "app/shell/routers.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"

#include <QTest>
#include <typeindex>
#include <vector>

using namespace kavra;
using kavra::test::TestApp;

class TestShellStartup : public QObject {
    Q_OBJECT
private slots:
    void startupRunsItsStepsInOrder() {
        TestApp t;
        t.start();
        // The whole list is compared, so an added, missing or moved call fails the test. The
        // window is set to full screen before it is shown, and focus comes last.
        QCOMPARE(t.wm.calls, QStringList({"ensureInitialized", "applyOptions", "setFullScreen true",
                                          "show", "focus"}));
        QVERIFY(t.app->services().find<ConnectivityController>() != nullptr);
        QVERIFY(t.keepAwake.calls >= 1);
        QVERIFY(t.app->root() != nullptr);
        QCOMPARE(t.window->windowTitle(), QString("Kavra Games"));
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
        // The connectivity watcher probed at once.
        QCOMPARE(t.reachability.pending.size(), size_t(1));
    }

    void failingWindowCallsStillMountTheRoot() {
        TestApp t;
        // Failures are named by the bare call, while the log also holds the argument, as in
        // "setFullScreen true".
        t.wm.failing = {"ensureInitialized", "setFullScreen", "show"};
        t.start();
        // "show" is reported although earlier steps failed, so a failure does not stop the steps
        // after it.
        QCOMPARE(t.app->windowService().failedSteps(),
                 QStringList({"ensureInitialized", "setFullScreen", "show"}));
        QVERIFY(t.app->root());
        QVERIFY(t.app->root()->isVisible());
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
    }

    void initializeRunsOnlyOnce() {
        TestApp t;
        t.start();
        const int calls = t.wm.calls.size();
        // start() has already initialized the service, so this second call returns false and logs
        // nothing new.
        QVERIFY(!t.app->windowService().initialize());
        QCOMPARE(t.wm.calls.size(), calls);
    }

    void wideFlag_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The limit is exclusive: 950 is still narrow, and wide begins at 951.
        QTest::newRow("950 is narrow") << 950 << false;
        QTest::newRow("951 is wide") << 951 << true;
        QTest::newRow("1920") << 1920 << true;
    }
    void wideFlag() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        TestApp t(QSize(width, 600));
        t.start();
        QCOMPARE(screenMetrics().width, double(width));
        QCOMPARE(screenMetrics().height, 600.0);
        QCOMPARE(screenMetrics().wide, wide);
    }

    void resizeRebuildsTheRoot() {
        TestApp t(QSize(900, 500));
        t.start();
        QVERIFY(!screenMetrics().wide);
        // The count is taken after start(), which builds the root too. The check below asks for
        // more, not exactly one more, since a resize may cause several rebuilds.
        const int builds = t.app->root()->buildCount();
        t.window->resize(1600, 900);
        // Lets events posted by the resize reach the app before the metrics are read.
        QCoreApplication::processEvents();
        QVERIFY(t.app->root()->buildCount() > builds);
        QCOMPARE(screenMetrics().width, 1600.0);
        QCOMPARE(screenMetrics().height, 900.0);
        QVERIFY(screenMetrics().wide);
    }

    void leavingFullScreenIsUndoneAfter100ms() {
        TestApp t;
        t.start();
        // Drops the startup calls, so the lists below hold only what leaving full screen causes.
        t.wm.calls.clear();
        // The signal alone is not enough to trigger a call: the second half emits it again without
        // clearing this flag and expects nothing.
        t.wm.fullScreen = false;
        emit t.wm.leftFullScreen();
        // Checks both sides of the delay: nothing after 99 ms, the call at 99 + 1 = 100 ms.
        t.timers.advance(99);
        QVERIFY(t.wm.calls.isEmpty());
        t.timers.advance(1);
        QCOMPARE(t.wm.calls, QStringList({"setFullScreen true"}));

        // Already back in full screen by other means: nothing to do.
        t.wm.calls.clear();
        emit t.wm.leftFullScreen();
        t.timers.advance(100);
        QVERIFY(t.wm.calls.isEmpty());
    }

    void restoreComesBackFullScreenWithFocus() {
        TestApp t;
        t.start();
        t.wm.calls.clear();
        t.wm.fullScreen = false;
        emit t.wm.minimized();
        emit t.wm.restored();
        t.timers.advance(100);
        // Full screen is requested once, although the window was both minimized and restored.
        QCOMPARE(t.wm.calls, QStringList({"setFullScreen true", "show", "focus"}));
    }

    void routeTable() {
        // This needs no app, so it runs before one is built. A null name gives no route at all,
        // unlike an unknown name, which gets a page of its own.
        QVERIFY(!Routers::generateRoute(QString()).has_value());
        TestApp t;
        t.start();
        // An unknown name still counts as a successful push, because the "No Route Found!" page is
        // opened for it.
        QVERIFY(t.nav().pushNamed("/no/such/route"));
        QWidget* page = t.nav().topPage();
        QCOMPARE(page->objectName(), QString("NoRouteFoundPage"));
        auto* label = page->findChild<TextWidget*>();
        QVERIFY(label);
        QCOMPARE(label->text(), QString("No Route Found!"));
        QCOMPARE(label->style().size, 18.0);
        QCOMPARE(label->style().color, QColor(Qt::black));
        QCOMPARE(label->style().weight, 600);
        // Names are compared exactly.
        QVERIFY(!Routers::isKnown("/Dashboard"));
        // A null name is refused outright, and pushNamed returns false.
        QVERIFY(!t.nav().pushNamed(QString()));
    }

    // Features plug themselves in: the route table holds the named routes they offer, and only
    // those; a lobby entry is opened by the lobby, never by a route name.
    void featuresFillTheRouteTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("named");
        // Qt Test stores a C string streamed into a row as a QString, which matches the "name"
        // column.
        for (const char* route :
             {"/", "/dashboard", "/login", "/payHistory", "/withdrawal", "/addBalance"})
            QTest::newRow(route) << route << true;
        QTest::newRow("point history") << "PointTransferHistoryPage" << false;
        QTest::newRow("point transfer") << "PointTransferPage" << false;
    }
    void featuresFillTheRouteTable() {
        QFETCH(QString, name);
        QFETCH(bool, named);
        // Features::find knows both sorts of entry, so it succeeds for every row; only the named
        // flag decides whether Routers knows the name too.
        const RouteEntry* entry = Features::find(name);
        QVERIFY(entry);
        QCOMPARE(entry->named, named);
        QCOMPARE(Routers::isKnown(name), named);
    }

    // The seventeen shared state objects, in the program's fixed order, whatever order the
    // features' files were linked in.
    void sharedStateObjectsInTheirFixedOrder() {
        TestApp t;
        t.start();
        // type_index wraps a typeid so that it can be kept in a vector and compared. One type
        // missing, added or swapped makes the lists differ.
        const std::vector<std::type_index> expected{typeid(UserViewModel),
                                                    typeid(AuthViewModel),
                                                    typeid(ProfileViewModel),
                                                    typeid(TransferViewModel),
                                                    typeid(Zevar36Controller),
                                                    typeid(Zevar36BetViewModel),
                                                    typeid(Zevar36LastResultViewModel),
                                                    typeid(Divi36Controller),
                                                    typeid(Divi36BetViewModel),
                                                    typeid(Divi36LastResultViewModel),
                                                    typeid(ZozErozidController),
                                                    typeid(AddBetViewModel),
                                                    typeid(FunLastResultViewModel),
                                                    typeid(TakeAmountViewModal),
                                                    typeid(RouletteWheelController),
                                                    typeid(RouletteBetViewModel),
                                                    typeid(RouletteLastResultViewModel)};
        QVERIFY(t.ctx().states.registrationOrder() == expected);
    }

    void featuresRegisterStatesInTheirOrderAndRefuseADuplicateRoute() {
        const std::vector<const Feature*> all = Features::all();
        // The comparison is strict, so features that share an order number still count as sorted.
        QVERIFY(std::is_sorted(all.begin(), all.end(), [](const Feature* a, const Feature* b) {
            return a->order < b->order;
        }));
        // "/login" is already offered, so adding it again throws. The count below shows that the
        // refused feature was not kept.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 Features::add({"again", 0, {}, {{"/login", {}}}, {}}));
        QCOMPARE(Features::all().size(), all.size());
    }

    // A stand-in replaces a page for its lifetime, or adds one that no feature offers, and
    // Features::open presents it as its entry says; an unknown entry opens "No Route Found!".
    void standInsAndPresentations() {
        TestApp t;
        t.start();
        // Makes a page builder that names its widget, so a test can tell whose page was opened.
        // The lambda copies only the pointer, which stays valid because the names passed in are
        // string literals.
        const auto standIn = [](const char* object) {
            return [object](AppContext&, const QVariant&) {
                auto* w = new QWidget;
                w->setObjectName(object);
                w->resize(100, 50);
                return w;
            };
        };
        {
            // An override lasts as long as its object, so the closing brace of this block ends
            // both.
            Features::Override page(
                {"PointTransferHistoryPage", standIn("page stand-in"), Presentation::Dialog});
            Features::Override added(
                {"NotYetOffered", standIn("added stand-in"), Presentation::BoxedDialog, false});
            // The existing entry keeps its presentation: a page, not a dialog.
            Features::open(t.ctx(), "PointTransferHistoryPage");
            QCOMPARE(t.nav().topPage()->objectName(), QString("page stand-in"));
            // The page appears in the route names under its entry's name, although the routers
            // would not open it by that name.
            QCOMPARE(t.nav().routeNames().last(), QString("PointTransferHistoryPage"));
            Features::open(t.ctx(), "NotYetOffered");
            QCOMPARE(t.nav().dialogs().size(), 1);
            // findChild searches only below the dialog, so the boxed presentation must have
            // wrapped the widget in another one.
            QVERIFY(t.nav().dialogs().last()->findChild<QWidget*>("added stand-in"));
        }
        QVERIFY(!Features::find("NotYetOffered"));
        // The replaced entry is still there after its override ends and has a builder again.
        QVERIFY(Features::find("PointTransferHistoryPage")->build);
        Features::open(t.ctx(), "NotYetOffered");
        QCOMPARE(t.nav().topPage()->objectName(), QString("NoRouteFoundPage"));
    }

    void connectivityProbesAtStartOnChangeAndEveryFiveSeconds() {
        TestApp t;
        t.start();
        auto* watch = t.app->services().find<ConnectivityController>();
        // Until the first probe is answered, the watcher counts as connected.
        QVERIFY(watch->isConnected());
        t.reachability.answerAll(false);
        QVERIFY(!watch->isConnected());
        t.reachability.reportChange();
        // The start probe was answered above, so the only pending one comes from the reported
        // change.
        QCOMPARE(t.reachability.pending.size(), size_t(1));
        t.timers.advance(5000);
        // The change probe is still unanswered, and the five-second interval has added another
        // behind it.
        QCOMPARE(t.reachability.pending.size(), size_t(2));
        // Overlapping probes: the one that finishes last wins, whatever order they started in.
        t.reachability.answer(1, true);
        QVERIFY(watch->isConnected());
        // Index 0 is now the older probe. Its late answer overrides the newer one's, so the state
        // follows the order of the answers.
        t.reachability.answer(0, false);
        QVERIFY(!watch->isConnected());
        watch->onClose();
        t.reachability.reportChange();
        // Both earlier probes were answered, so zero means that the closed watcher ignored the
        // reported change.
        QCOMPARE(t.reachability.pending.size(), size_t(0));
    }
};

// QTEST_MAIN creates the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestShellStartup)
#include "test_shell_startup.moc"
