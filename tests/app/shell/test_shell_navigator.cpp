/*
 * Drives the app's navigator the way the running program does, through pushes, pops, dialogs,
 * clicks and the Escape key, and checks route names, open dialogs and visible widgets after each
 * step. Every test builds its own TestApp and calls start() first, so it begins with the single
 * route "/". Route names run from the bottom page to the top one and leave dialogs out, so dialogs
 * are checked through their own list.
 */
#include "support/test_app.h"

#include "app/shell/exit_app_popup.h"
#include "ui/image_widget.h"

#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using kavra::test::TestApp;

namespace {

// A page that keeps the player on it: back requests open nothing but are counted.
class GuardedPage : public QWidget, public BackHandler {
public:
    // Returning true marks the request as handled, so the navigator leaves the page where it is.
    bool onBackRequested() override {
        ++backs;
        return true;
    }
    // The count tells a request that reached the page from one that a dialog took first; the route
    // names look the same in both cases.
    int backs = 0;
};

// The widget has no parent. The tests hand it to openDialog and never delete it themselves.
QWidget* dialogContent(QSize size) {
    auto* w = new QWidget;
    w->resize(size);
    return w;
}

}  // namespace

class TestShellNavigator : public QObject {
    Q_OBJECT
private slots:
    void stackOperations() {
        TestApp t;
        t.start();
        t.nav().pushNamed("/a");
        t.nav().pushNamed("/b");
        QCOMPARE(t.nav().routeNames(), QStringList({"/", "/a", "/b"}));
        // Only the top entry is swapped, so "/a" underneath stays.
        t.nav().pushReplacementNamed("/c");
        QCOMPARE(t.nav().routeNames(), QStringList({"/", "/a", "/c"}));
        QVERIFY(t.nav().pop());
        QCOMPARE(t.nav().routeNames(), QStringList({"/", "/a"}));
        // Called with no further argument, this removes all pages below, and "/login" becomes the
        // only one.
        t.nav().pushNamedAndRemoveUntil("/login");
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        // The last page never goes.
        QVERIFY(!t.nav().pop());
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
    }

    void onlyTheTopPageIsVisible() {
        TestApp t;
        t.start();
        QPointer<QWidget> first = t.nav().topPage();
        t.nav().pushNamed("/a");
        QVERIFY(!first->isVisible());
        QVERIFY(t.nav().topPage()->isVisible());
        t.nav().pop();
        // Lets posted events run before visibility is read.
        QCoreApplication::processEvents();
        QVERIFY(first->isVisible());
    }

    void backRequests() {
        TestApp t;
        t.start();
        auto* guarded = new GuardedPage;
        t.nav().push(guarded, "guarded");
        t.nav().requestBack();
        QCOMPARE(guarded->backs, 1);
        QCOMPARE(t.nav().routeNames(), QStringList({"/", "guarded"}));

        // An open dialog takes the back request first.
        auto* dialog = dialogContent(QSize(100, 100));
        t.nav().openDialog(dialog, {});
        t.nav().requestBack();
        QVERIFY(t.nav().dialogs().isEmpty());
        // The count is still 1, so the request that closed the dialog did not go on to the page.
        QCOMPARE(guarded->backs, 1);

        // The Escape key is a back request.
        t.nav().pushNamed("/plain");
        // "/plain" has no guard, so one Escape pops it and uncovers the guarded page.
        QTest::keyClick(&t.app->root()->stack(), Qt::Key_Escape);
        QCOMPARE(t.nav().routeNames(), QStringList({"/", "guarded"}));
    }

    void barrierTaps_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("dimmed");
        // The colour check at the end needs the dialog still open, so both barrier kinds appear in
        // the rows that are not dismissible.
        QTest::newRow("dismissible, dimmed") << true << true;
        QTest::newRow("not dismissible, transparent") << false << false;
        QTest::newRow("not dismissible, dimmed") << false << true;
    }
    void barrierTaps() {
        QFETCH(bool, dismissible);
        QFETCH(bool, dimmed);
        TestApp t;
        t.start();
        auto* white = new QWidget;
        // The page has to paint itself white, or the pixel compared below would show some other
        // background.
        white->setAutoFillBackground(true);
        white->setPalette(QPalette(Qt::white));
        t.nav().push(white, "white");
        auto* content = dialogContent(QSize(200, 100));
        DialogOptions options;
        options.dismissible = dismissible;
        options.barrier = dimmed ? Barrier::Dimmed : Barrier::Transparent;
        t.nav().openDialog(content, options);
        QCOMPARE(content->geometry().center(), t.app->root()->rect().center());
        // The barrier is the content's parent, so the content's geometry is already in the
        // coordinates that the clicks use.
        QWidget* barrier = content->parentWidget();
        // A tap inside the content never closes it.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, content->geometry().center());
        QCOMPARE(t.nav().dialogs().size(), 1);
        // The content is 200 x 100 and centred, so (5, 5) lies on the bare barrier.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(t.nav().dialogs().isEmpty(), dismissible);
        // Dimmed barriers darken the (white) page below; transparent ones leave it as it is.
        if (!dismissible) {
            const QImage shot = t.app->root()->grab().toImage();
            QCOMPARE(shot.pixelColor(5, 5) == QColor(Qt::white), !dimmed);
        }
    }

    void pageOpenedFromDialogLiesAboveIt() {
        TestApp t;
        t.start();
        auto* content = dialogContent(QSize(100, 100));
        t.nav().openDialog(content, {});
        t.nav().pushNamed("/next");
        QCOMPARE(t.nav().routeNames(), QStringList({"/", "/next"}));
        QVERIFY(!content->isVisible());
        // Replacing a page closes the dialogs above the page below.
        t.nav().pop();
        // The dialog stayed open under "/next", and popping that page uncovers it.
        QCOMPARE(t.nav().dialogs().size(), 1);
        // This replaces "/", the page the dialog was opened over, so the dialog goes with it.
        t.nav().pushReplacementNamed("/dashboard");
        QVERIFY(t.nav().dialogs().isEmpty());
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
    }

    void popUpTransitionKeepsThePageBelowVisible() {
        TestApp t;
        t.start();
        // Scale 1 lets the transition take real time, so both pages can be seen together; the last
        // line sets the scale back to 0.
        anim::setScale(1);
        QWidget* below = t.nav().topPage();
        auto* page = new QWidget;
        t.nav().push(page, "popup", Transition::PopUp);
        QVERIFY(below->isVisible());
        // Polls for up to two seconds, since the page below is hidden only when the transition
        // ends.
        QTRY_VERIFY_WITH_TIMEOUT(page->isVisible() && !below->isVisible(), 2000);
        t.nav().pop();
        QVERIFY(below->isVisible());
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
        anim::setScale(0);
    }

    void exitAppPopUp() {
        TestApp t;
        t.start();
        int yes = 0;
        ExitAppPopUp* popup = ExitAppPopUp::open(t.ctx(), [&] { ++yes; });
        QCOMPARE(t.nav().dialogs(), QList<QWidget*>({popup}));
        // The root is 1280 x 720 here: 1280 / 2 = 640 and 720 * 0.6 = 432.
        QCOMPARE(popup->size(), QSize(640, 432));  // half the width, 60 % of the height
        auto* yesButton = popup->findChild<ImageButton*>("yes");
        auto* noButton = popup->findChild<ImageButton*>("no");
        QCOMPARE(yesButton->asset(), QString("assets/button/yes_btn.png"));
        QCOMPARE(yesButton->size(), QSize(256, 50));
        QTest::mouseClick(yesButton, Qt::LeftButton);
        QCOMPARE(yes, 1);
        QTest::mouseClick(noButton, Qt::LeftButton);
        QVERIFY(t.nav().dialogs().isEmpty());
        // Still 1, because No does not run the callback.
        QCOMPARE(yes, 1);
    }
};

QTEST_MAIN(TestShellNavigator)
#include "test_shell_navigator.moc"
