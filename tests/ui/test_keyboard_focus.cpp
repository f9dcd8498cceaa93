// The keyboard's way through the toolkit: arrows pick the place the player sees in their
// direction, Tab stays in the page or dialog on top, Enter and Space tap a control through the
// pointer's own path, the focus ring shows only after a key, and what the client says reaches
// the window's live text.
#include "ui/box_button.h"
#include "ui/focus_navigation.h"
#include "ui/keyboard_focus.h"
#include "ui/live_region.h"
#include "ui/route_stack.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTransform>
#include <QVBoxLayout>

using namespace kavra;

namespace {

// A 3 x 3 grid, row by row: 0 1 2 / 3 4 5 / 6 7 8, cells 100 apart.
std::vector<QPointF> grid(const QTransform& view = {}) {
    // Places come out in reading order, so the index is 3 * r + c. Index 5, for instance, is r =
    // 1, c = 2, at (200, 100) before the view is applied. The expected values in the arrow table
    // are these indices.
    std::vector<QPointF> out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.push_back(view.map(QPointF(100 * c, 100 * r)));
    return out;
}

// Counts the taps that reach it through the pointer's press and release.
class TapCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int taps = 0;

protected:
    // Neither handler passes the event on to QWidget, whose own version would ignore it and let it
    // travel to the parent. Only the place of the press is remembered here; the tap is counted on
    // release.
    void mousePressEvent(QMouseEvent* e) override { pressedInside_ = rect().contains(e->pos()); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A press that began outside, or one dragged off before release, counts nothing.
        if (pressedInside_ && rect().contains(e->pos())) ++taps;
        pressedInside_ = false;
    }

private:
    bool pressedInside_ = false;
};

// Pushing a page or opening a dialog may leave work in the event queue. The second pass gives
// whatever the first one queued a chance to run before a test reads the focus.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A shown, active 800 x 600 window filled by a route stack. It has to be active because
// QApplication::focusWidget() only reports a widget in the active window, and nearly every test
// here compares against that.
struct Window {
    Window() {
        window.resize(800, 600);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Made without a parent; adding it to the layout gives it to the window, which then
        // deletes it.
        stack = new RouteStack;
        layout->addWidget(stack);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    RouteStack* stack = nullptr;
};

// A page with a text field, and two buttons that count their taps.
struct Page {
    // Has to be declared before the field, whose initializer takes it as parent.
    QWidget* page = new QWidget;
    QLineEdit* field = new QLineEdit(page);
    BoxButton* first;
    BoxButton* second;
    int firstTaps = 0, secondTaps = 0;
    // The button callbacks count through this, so a Page must stay where it was built for as long
    // as its buttons can be tapped.
    Page() {
        first = new BoxButton(
            QStringLiteral("First"), {}, {}, [this] { ++firstTaps; }, page);
        second = new BoxButton(
            QStringLiteral("Second"), {}, {}, [this] { ++secondTaps; }, page);
        // The controls keep to the top left corner, which leaves (400, 400) blank for tests that
        // need a click hitting no control.
        field->setGeometry(10, 10, 200, 30);
        first->setGeometry(10, 60, 100, 30);
        second->setGeometry(120, 60, 100, 30);
    }
};

// Looks only at direct children, so a ring on a control nested inside `w` is not mistaken for its
// own. A ring that exists but is hidden gives null, the same as no ring.
QWidget* ringOver(QWidget* w) {
    auto* ring = w->findChild<QWidget*>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly);
    return ring && ring->isVisible() ? ring : nullptr;
}

}  // namespace

class TestKeyboardFocus : public QObject {
    Q_OBJECT
private slots:
    void anArrowPicksThePlaceSeenInItsDirection_data() {
        QTest::addColumn<QTransform>("view");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("expected");  // -1: nothing lies there
        const QTransform flat;
        // A board seen turned and in perspective: what lies to the right on the screen is
        // what the arrow reaches, whatever the board's own frame says.
        QTransform turned;
        // The rotation sends (x, y) to (-y, x). Place 1 moves from (100, 0) to (0, 100), below
        // place 0, and place 3 moves from (0, 100) to (-100, 0), to its left.
        turned.rotate(90);
        // Maps (x, y) to (x + 0.2y, 0.7y) divided by 1 + 0.0006x + 0.0004y. Place 3 lands near
        // (19, 67) and place 4 near (109, 64), so the row climbs a little yet still reads as
        // right. Place 1 lands near (94, 0), with place 4 below it and slightly to the right.
        const QTransform tilted(1, 0, 0.0006, 0.2, 0.7, 0.0004, 0, 0, 1);
        using D = FocusDirection;
        QTest::newRow("right of the centre") << flat << 4 << int(D::Right) << 5;
        QTest::newRow("left of the centre") << flat << 4 << int(D::Left) << 3;
        QTest::newRow("above the centre") << flat << 4 << int(D::Up) << 1;
        QTest::newRow("below the centre") << flat << 4 << int(D::Down) << 7;
        // Places 2 and 8 are straight above and below place 5, with no distance to the right at
        // all, so they do not count as lying that way.
        QTest::newRow("off the right edge") << flat << 5 << int(D::Right) << -1;
        QTest::newRow("off the top edge") << flat << 1 << int(D::Up) << -1;
        // Places 1 and 2 are both exactly ahead, at 100 and 200; distance decides.
        QTest::newRow("the nearer of two ahead") << flat << 0 << int(D::Right) << 1;
        // Turned a quarter: the board's row runs down the screen.
        QTest::newRow("turned: down the screen") << turned << 0 << int(D::Down) << 1;
        QTest::newRow("turned: left on the screen") << turned << 0 << int(D::Left) << 3;
        QTest::newRow("tilted: right stays in the row") << tilted << 3 << int(D::Right) << 4;
        QTest::newRow("tilted: down to the next row") << tilted << 1 << int(D::Down) << 4;
    }
    void anArrowPicksThePlaceSeenInItsDirection() {
        QFETCH(QTransform, view);
        QFETCH(int, from);
        QFETCH(int, direction);
        QFETCH(int, expected);
        // The places are mapped before the pick, so the direction is judged on screen positions
        // and not on the board's own.
        const std::optional<size_t> to =
            pickInDirection(grid(view), size_t(from), FocusDirection(direction));
        QCOMPARE(to ? int(*to) : -1, expected);
    }

    void aLoneStrayPlaceIsReachedWhenNothingLiesAhead() {
        // Nothing within 45 degrees to the right, one place steeply up and to the right: the
        // arrow still gets there rather than doing nothing.
        const std::vector<QPointF> places = {{0, 0}, {30, -100}, {-100, 0}};
        // Place 1 is 30 to the right and 100 up, about 73 degrees off the arrow. Place 2 is level
        // with the start but behind it, and must not be chosen even as a last resort.
        QCOMPARE(pickInDirection(places, 0, FocusDirection::Right), std::optional<size_t>(1));
    }

    void tabStaysInTheDialogOnTopAndFocusReturnsWhenItCloses() {
        Window w;
        Page page;
        // Set before the push, so that the page comes up with focus on this button and not on the
        // text field made ahead of it.
        KeyboardFocus::setInitialFocus(page.first);
        w.stack->pushPage(page.page, QStringLiteral("/page"));
        settle();
        QCOMPARE(QApplication::focusWidget(), page.first);

        auto* dialog = new QWidget;
        dialog->resize(300, 200);
        auto* a = new BoxButton(
            QStringLiteral("A"), {}, {}, [] {}, dialog);
        auto* b = new BoxButton(
            QStringLiteral("B"), {}, {}, [] {}, dialog);
        a->setGeometry(0, 0, 50, 30);
        b->setGeometry(60, 0, 50, 30);
        w.stack->openDialog(dialog, {});
        settle();
        // No initial focus was named for the dialog, so its first button has it.
        QCOMPARE(QApplication::focusWidget(), a);
        // Round the dialog, never into the page under it, both ways.
        const QList<QWidget*> forward = {b, a, b};
        for (QWidget* expected : forward) {
            // The key goes to whichever widget holds focus at that moment. Starting from A, the
            // second Tab is the one that wraps, from B back to A.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), a);

        // Escape closes the dialog; the page's focus comes back where it was.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        QVERIFY(w.stack->dialogs().isEmpty());
        QCOMPARE(QApplication::focusWidget(), page.first);
    }

    void enterAndSpaceTapAControlThroughThePointersPath_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("taps");
        QTest::newRow("enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("a letter taps nothing") << int(Qt::Key_A) << 0;
    }
    void enterAndSpaceTapAControlThroughThePointersPath() {
        QFETCH(int, key);
        QFETCH(int, taps);
        Window w;
        auto* page = new QWidget;
        auto* counter = new TapCounter(page);
        counter->setGeometry(20, 20, 80, 40);
        // A plain QWidget takes no keyboard focus by default; this call is what lets the counter
        // hold it below.
        KeyboardFocus::makeControl(counter, QStringLiteral("Counter"));
        w.stack->pushPage(page, QStringLiteral("/page"));
        settle();
        QCOMPARE(QApplication::focusWidget(), counter);
        // The counter has no key handling and counts only a mouse press and release inside itself,
        // so a count of 1 shows that the key arrived as a pointer tap.
        QTest::keyClick(counter, Qt::Key(key));
        QCOMPARE(counter->taps, taps);
    }

    // A check box already toggles on Space by itself. If the toolkit's tap were added to that, the
    // two toggles would cancel out and the state would look untouched, so the state is checked
    // after each key.
    void enterAndSpaceTickACheckBoxOnce() {
        Window w;
        auto* page = new QWidget;
        auto* box = new QCheckBox(QStringLiteral("Select All"), page);
        w.stack->pushPage(page, QStringLiteral("/page"));
        settle();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(box->isChecked());
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
    }

    void aTextFieldKeepsItsKeysAndItsCaret() {
        Window w;
        Page page;
        KeyboardFocus::setInitialFocus(page.field);
        w.stack->pushPage(page.page, QStringLiteral("/page"));
        settle();
        QCOMPARE(QApplication::focusWidget(), page.field);
        // The space is the telling character: on a control it would be a tap, here it has to end
        // up in the text.
        QTest::keyClicks(page.field, QStringLiteral("a b"));
        QCOMPARE(page.field->text(), QStringLiteral("a b"));
        QCOMPARE(page.firstTaps + page.secondTaps, 0);
        // A click on a button beside it taps the button and leaves the caret in the field.
        QTest::mouseClick(page.first, Qt::LeftButton);
        QCOMPARE(page.firstTaps, 1);
        QCOMPARE(QApplication::focusWidget(), page.field);
    }

    void theRingShowsAfterAKeyAndGoesWithThePointer() {
        Window w;
        Page page;
        KeyboardFocus::setInitialFocus(page.first);
        w.stack->pushPage(page.page, QStringLiteral("/page"));
        settle();
        // Whether the ring shows is static state that outlives a single test, and earlier tests
        // press keys. A click on the blank part of the page starts this one with the ring off.
        QTest::mouseClick(page.page, Qt::LeftButton, {}, QPoint(400, 400));
        QVERIFY(!KeyboardFocus::ringVisible());
        QVERIFY(!ringOver(page.first));
        QTest::keyClick(page.first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page.second);
        QVERIFY(KeyboardFocus::ringVisible());
        QWidget* ring = ringOver(page.second);
        QVERIFY(ring);
        // The ring is a child of the button, so its geometry is in the button's coordinates and
        // covers it exactly.
        QCOMPARE(ring->geometry(), page.second->rect());
        // A tap by key is not a pointer: the ring stays.
        QTest::keyClick(page.second, Qt::Key_Space);
        QCOMPARE(page.secondTaps, 1);
        QVERIFY(ringOver(page.second));
        QTest::mouseClick(page.page, Qt::LeftButton, {}, QPoint(400, 400));
        QVERIFY(!ringOver(page.second));
    }

    void arrowsMoveBetweenAGroupsMembersAndPassOnAtItsEdge() {
        Window w;
        auto* page = new QWidget;
        ArrowFocusGroup group;
        std::vector<BoxButton*> cards;
        for (int i = 0; i < 3; ++i) {
            auto* card = new BoxButton(
                QString::number(i), {}, {}, [] {}, page);
            // Cards start at x = 20, 140 and 260 on one line, so each has its neighbour straight
            // to the side.
            card->setGeometry(20 + 120 * i, 100, 100, 100);
            group.add(card);
            cards.push_back(card);
        }
        w.stack->pushPage(page, QStringLiteral("/page"));
        settle();
        QCOMPARE(QApplication::focusWidget(), cards[0]);
        QTest::keyClick(cards[0], Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), cards[2]);
        // Nothing lies to the right of the last card, in the group or elsewhere on the page, so
        // focus stays put instead of wrapping to the first.
        QTest::keyClick(cards[2], Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), cards[2]);
        QTest::keyClick(cards[2], Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), cards[1]);
    }

    void controlsShowTheirNameAndRole() {
        Window w;
        Page page;
        auto* counter = new TapCounter(page.page);
        KeyboardFocus::makeControl(counter, QStringLiteral("Menu"), QAccessible::Button);
        // A figure is named but is not a control, hence the StaticText role expected below.
        auto* figure = new QWidget(page.page);
        KeyboardFocus::nameFigure(figure, QStringLiteral("Balance 5000.00"));
        w.stack->pushPage(page.page, QStringLiteral("/page"));
        settle();
        struct Expect {
            QWidget* w;
            QString name;
            QAccessible::Role role;
        };
        for (const Expect& e :
             {Expect{page.first, QStringLiteral("First"), QAccessible::Button},
              Expect{counter, QStringLiteral("Menu"), QAccessible::Button},
              Expect{figure, QStringLiteral("Balance 5000.00"), QAccessible::StaticText}}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e.w);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Name), e.name);
            QCOMPARE(iface->role(), e.role);
        }
        // A screen reader's press is a tap too.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(counter);
        // Null for an interface that offers no actions, so it is checked before the call through
        // it.
        QVERIFY(iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The counter sees only mouse events, so the accessible press must also arrive as a
        // pointer press and release.
        QCOMPARE(counter->taps, 1);
    }

    void whatTheClientSaysReachesTheLiveText() {
        Window w;
        LiveRegion* live = w.stack->liveRegion();
        QCOMPARE(LiveRegion::of(w.stack), live);
        // The same sentence twice is kept twice, since a second accepted bet is news again. Text
        // of spaces alone is dropped: it neither enters the history nor replaces the accessible
        // name, which stays the last sentence said.
        live->announce(QStringLiteral("Bet accepted successfully."));
        live->announce(QStringLiteral("Bet accepted successfully."));
        live->announce(QStringLiteral("   "));
        QCOMPARE(live->history(), QStringList({QStringLiteral("Bet accepted successfully."),
                                               QStringLiteral("Bet accepted successfully.")}));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(live);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Bet accepted successfully."));
        // The words come from the file name alone: folders and extension go, and underscores turn
        // into spaces.
        QCOMPARE(pictureWords(QStringLiteral("assets/timer_36/pace_your_bets.png")),
                 QStringLiteral("pace your bets"));
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "test_keyboard_focus.moc"
