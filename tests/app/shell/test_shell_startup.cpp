#include "support/test_app.h"

#include "app/shell/connectivity_controller.h"
#include "app/shell/routers.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"

#include <QTest>

using namespace kavra;
using kavra::test::TestApp;

class TestShellStartup : public QObject {
    Q_OBJECT
private slots:
    void startupRunsItsStepsInOrder() {
        TestApp t;
        t.start();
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
        t.wm.failing = {"ensureInitialized", "setFullScreen", "show"};
        t.start();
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
        QVERIFY(!t.app->windowService().initialize());
        QCOMPARE(t.wm.calls.size(), calls);
    }

    void wideFlag_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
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
        const int builds = t.app->root()->buildCount();
        t.window->resize(1600, 900);
        QCoreApplication::processEvents();
        QVERIFY(t.app->root()->buildCount() > builds);
        QCOMPARE(screenMetrics().width, 1600.0);
        QCOMPARE(screenMetrics().height, 900.0);
        QVERIFY(screenMetrics().wide);
    }

    void leavingFullScreenIsUndoneAfter100ms() {
        TestApp t;
        t.start();
        t.wm.calls.clear();
        t.wm.fullScreen = false;
        emit t.wm.leftFullScreen();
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
        QCOMPARE(t.wm.calls, QStringList({"setFullScreen true", "show", "focus"}));
    }

    void routeTable() {
        QVERIFY(!Routers::generateRoute(QString()).has_value());
        TestApp t;
        t.start();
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
        QVERIFY(!t.nav().pushNamed(QString()));
    }

    void connectivityProbesAtStartOnChangeAndEveryFiveSeconds() {
        TestApp t;
        t.start();
        auto* watch = t.app->services().find<ConnectivityController>();
        QVERIFY(watch->isConnected());
        t.reachability.answerAll(false);
        QVERIFY(!watch->isConnected());
        t.reachability.reportChange();
        QCOMPARE(t.reachability.pending.size(), size_t(1));
        t.timers.advance(5000);
        QCOMPARE(t.reachability.pending.size(), size_t(2));
        // Overlapping probes: the one that finishes last wins, whatever order they started in.
        t.reachability.answer(1, true);
        QVERIFY(watch->isConnected());
        t.reachability.answer(0, false);
        QVERIFY(!watch->isConnected());
        watch->onClose();
        t.reachability.reportChange();
        QCOMPARE(t.reachability.pending.size(), size_t(0));
    }
};

QTEST_MAIN(TestShellStartup)
#include "test_shell_startup.moc"
