#include "support/test_app.h"

#include "app/shell/connectivity_controller.h"
#include "app/shell/no_internet_screen.h"
#include "ui/text_widget.h"

#include <QTest>

using namespace kavra;
using kavra::test::TestApp;

class TestShellNoInternet : public QObject {
    Q_OBJECT
private slots:
    void theGateFollowsTheWatcher_data() {
        QTest::addColumn<bool>("panel");
        QTest::newRow("panel") << true;
        QTest::newRow("blank page") << false;
    }
    void theGateFollowsTheWatcher() {
        QFETCH(bool, panel);
        TestApp t;
        t.start();
        t.timers.advance(3000);  // the splash has routed on before the game opens
        auto* content = new QWidget;
        auto* gate = new ConnectivityGate(
            t.ctx(), content,
            panel ? ConnectivityGate::Offline::Panel : ConnectivityGate::Offline::Blank);
        t.nav().push(gate, "game");
        QVERIFY(content->isVisible());
        t.reachability.answerAll(false);
        QVERIFY(!content->isVisible());
        QCOMPARE(gate->findChild<NoInternetScreen*>() != nullptr, panel);
        // A probe that finds the servers again brings the content back with no action.
        t.timers.advance(ConnectivityController::kProbeIntervalMs);
        t.reachability.answerAll(true);
        QVERIFY(content->isVisible());
    }

    void panelTextsAndOk() {
        TestApp t;
        t.start();
        t.timers.advance(3000);
        auto* gate = new ConnectivityGate(t.ctx(), new QWidget, ConnectivityGate::Offline::Panel);
        t.nav().push(gate, "game");
        t.reachability.answerAll(false);
        auto* panel = gate->findChild<NoInternetScreen*>();
        QStringList texts;
        for (TextWidget* w : panel->findChildren<TextWidget*>()) texts << w->text();
        QCOMPARE(texts, QStringList({"No Internet Connection",
                                     "Please check your connection and try again.", "Ok"}));
        // The box is inset by a quarter of the width and 15 % of the height.
        QWidget* box = panel->findChild<TextWidget*>()->parentWidget();
        QCOMPARE(box->geometry().left(), 320);
        QCOMPARE(box->geometry().top(), 108);
        QTest::mouseClick(panel->findChild<TextWidget*>("ok"), Qt::LeftButton);
        // Back to the one lobby: the game screen under the panel goes.
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
    }
};

QTEST_MAIN(TestShellNoInternet)
#include "test_shell_no_internet.moc"
