/*
 * Lets painted widgets be used from the keyboard and by assistive technology, with dynamic
 * properties on each widget as the only record of its role, tick and tap behaviour. An event
 * filter on the application watches keys and mouse presses, decides whether the focus ring shows,
 * and turns activation keys into taps. A tap is a pair of synthetic mouse events, so a control
 * needs no second handler. The accessibility factory reads the same properties, and its press
 * action ends in the same tap. install() has to run before the ring, the keys or the factory work;
 * marking widgets earlier is fine.
 */
#include "ui/keyboard_focus.h"

#include "ui/text_widget.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace kavra {

namespace {

const char* const kRoleProperty = "kavraAccessibleRole";
const char* const kTapProperty = "kavraTapControl";
const char* const kInitialProperty = "kavraInitialFocus";
const char* const kOwnRingProperty = "kavraOwnFocusRing";
const char* const kCheckedProperty = "kavraChecked";

const QColor kRingGold(247, 208, 0);
const QColor kRingRim(0, 0, 0, 170);
constexpr double kRingWidth = 3;
constexpr double kRimWidth = 5.5;

// A held key repeats, and a repeat must not tap again. The keypad's Enter carries KeypadModifier,
// so that one modifier is let through; with Shift, Ctrl or Alt the key is not a tap.
bool isActivationKey(const QKeyEvent* e) {
    if (e->isAutoRepeat()) return false;
    if (e->modifiers() & ~(Qt::KeypadModifier)) return false;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Select:
            return true;
        default:
            return false;
    }
}

// Drawn over the focused control as its topmost child, so that pictures and texts inside the
// control never cover it; it takes no mouse events.
class FocusRingOverlay final : public QWidget {
public:
    explicit FocusRingOverlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusRing"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Half the rim's width, 2.75: the stroke is centred on its path, so its outer edge then
        // lies on the widget's edge and is not cut off.
        const double inset = kRimWidth / 2;
        KeyboardFocus::paintRing(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};

// What a control shows assistive technology: its role, its name (a text widget's own text
// when it was given no name) and, for a tap control, the press action a screen reader offers.
class ControlAccessible final : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (auto* text = qobject_cast<const TextWidget*>(widget())) return text->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Only widgets given to setChecked() have this property; the others keep the state Qt
        // reports for them.
        const QVariant checked = widget()->property(kCheckedProperty);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (KeyboardFocus::isTapControl(widget())) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && KeyboardFocus::isTapControl(widget())) {
            KeyboardFocus::tap(widget());
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// A role set on the widget wins over the plain text role, so a text that is also a control is
// reported as a control. Null leaves the widget to Qt's other factories.
QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    const QVariant role = w->property(kRoleProperty);
    if (role.isValid()) return new ControlAccessible(w, QAccessible::Role(role.toInt()));
    // A text on screen is read as what it says.
    if (qobject_cast<TextWidget*>(w)) return new ControlAccessible(w, QAccessible::StaticText);
    return nullptr;
}

class KeyboardFocusFilter final : public QObject {
public:
    explicit KeyboardFocusFilter(QObject* parent) : QObject(parent) {
        connect(qApp, &QApplication::focusChanged, this, [this] { placeRing(); });
    }

    bool visible = false;
    bool tapping = false;  // a tap made here is not a player's mouse press

    // Runs on focus changes and when `visible` flips. One overlay moves from control to control as
    // a child of the focused one; if it is destroyed along with its control, the QPointer reads
    // null and the next call makes a new one.
    void placeRing() {
        QWidget* focus = QApplication::focusWidget();
        const bool show = visible && focus && !focus->isWindow() &&
                          !focus->property(kOwnRingProperty).toBool() &&
                          (focus->focusPolicy() & Qt::TabFocus);
        if (focus && focus->property(kOwnRingProperty).toBool()) {
            // A widget that draws its own ring (a board) repaints it, in a layer of its own.
            focus->update();
            for (QWidget* c : focus->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                c->update();
        }
        if (!show) {
            if (ring_) ring_->hide();
            return;
        }
        if (!ring_) ring_ = new FocusRingOverlay(focus);
        // setParent() hides a widget, so the show() below is needed after each move, and raise()
        // puts the ring over children the control already has.
        if (ring_->parentWidget() != focus) ring_->setParent(focus);
        ring_->setGeometry(focus->rect());
        ring_->raise();
        ring_->show();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // The press that tapAt() sends passes through this filter too; without `tapping`,
                // using Enter on a control would hide the ring.
                if (!tapping && visible) {
                    visible = false;
                    placeRing();
                }
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(e);
                // This happens before the key is delivered, so when Tab then moves the focus,
                // placeRing() runs again from focusChanged and finds the ring switched on.
                if (!visible) {
                    visible = true;
                    placeRing();
                }
                auto* w = qobject_cast<QWidget*>(o);
                // A key the focused widget ignores is offered to its parents, so the receiver must
                // be the focus widget itself; otherwise a control around a text field could be
                // tapped by the field's keys.
                if (w && w == QApplication::focusWidget() && KeyboardFocus::isTapControl(w) &&
                    isActivationKey(key)) {
                    KeyboardFocus::tap(w);
                    return true;
                }
                // A check box takes Space itself; Enter ticks it too, as on every control.
                auto* box = qobject_cast<QAbstractButton*>(w);
                if (box && w == QApplication::focusWidget() && box->isCheckable() &&
                    isActivationKey(key) && key->key() != Qt::Key_Space) {
                    box->click();
                    return true;
                }
                break;
            }
            case QEvent::Resize:
                if (ring_ && o == ring_->parentWidget())
                    ring_->setGeometry(ring_->parentWidget()->rect());
                break;
            default:
                break;
        }
        return false;
    }

private:
    QPointer<FocusRingOverlay> ring_;
};

// The filter is a child of qApp and is destroyed with it; the pointer then reads null, which the
// functions below check before use.
QPointer<KeyboardFocusFilter>& filter() {
    static QPointer<KeyboardFocusFilter> f;
    return f;
}

}  // namespace

void KeyboardFocus::install() {
    if (filter() || !qApp) return;
    filter() = new KeyboardFocusFilter(qApp);
    qApp->installEventFilter(filter());
    QAccessible::installFactory(controlFactory);
}

bool KeyboardFocus::ringVisible() {
    return filter() && filter()->visible;
}

void KeyboardFocus::setRingVisible(bool on) {
    if (!filter() || filter()->visible == on) return;
    filter()->visible = on;
    filter()->placeRing();
}

void KeyboardFocus::paintRing(QPainter& p, const QRectF& box, double radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    paintRing(p, path);
}

void KeyboardFocus::paintRing(QPainter& p, const QPainterPath& shape) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The wider rim goes first and the gold covers its middle, which leaves (5.5 - 3) / 2 = 1.25
    // of rim on either side.
    p.setPen(QPen(kRingRim, kRimWidth));
    p.drawPath(shape);
    p.setPen(QPen(kRingGold, kRingWidth));
    p.drawPath(shape);
    p.restore();
}

namespace {

// Gives a widget its role. An interface made for it before (a change of name makes one) keeps
// the role it was made with, so it is dropped and made again on the next question.
void setRole(QWidget* w, QAccessible::Role role) {
    const QVariant was = w->property(kRoleProperty);
    if (was.isValid() && was.toInt() == int(role)) return;
    // Stored before the query below, because that query may create the interface through
    // controlFactory(), which reads the role from here.
    w->setProperty(kRoleProperty, int(role));
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        iface && iface->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

}  // namespace

void KeyboardFocus::makeControl(QWidget* w, const QString& name, QAccessible::Role role) {
    if (!w) return;
    w->setFocusPolicy(Qt::TabFocus);
    w->setProperty(kTapProperty, true);
    // The role goes before the name, so that an interface created by the change of name has the
    // right role from the start.
    setRole(w, role);
    if (w->accessibleName() != name) w->setAccessibleName(name);
}

void KeyboardFocus::nameFigure(QWidget* w, const QString& name, QAccessible::Role role) {
    if (!w) return;
    setRole(w, role);
    // Qt announces the change of name itself.
    if (w->accessibleName() != name) w->setAccessibleName(name);
}

void KeyboardFocus::setChecked(QWidget* w, bool checked) {
    if (!w) return;
    const QVariant was = w->property(kCheckedProperty);
    // Stored before the event goes out, so that a screen reader asking for the state in reply gets
    // the new value. The first call is announced even for false, as no value was there before.
    w->setProperty(kCheckedProperty, checked);
    if (was.isValid() && was.toBool() == checked) return;
    QAccessible::State changed;
    // In the event this flag says which state changed, not what it changed to.
    changed.checked = true;
    QAccessibleStateChangeEvent event(w, changed);
    QAccessible::updateAccessibility(&event);
}

void KeyboardFocus::setInitialFocus(QWidget* w) {
    // This only leaves a mark to be read with isInitialFocus(); the focus does not move here.
    if (w) w->setProperty(kInitialProperty, true);
}

bool KeyboardFocus::isInitialFocus(const QWidget* w) {
    return w && w->property(kInitialProperty).toBool();
}

void KeyboardFocus::setOwnRing(QWidget* w) {
    if (w) w->setProperty(kOwnRingProperty, true);
}

bool KeyboardFocus::isTapControl(const QWidget* w) {
    return w && w->property(kTapProperty).toBool();
}

void KeyboardFocus::tap(QWidget* w) {
    if (w) tapAt(w, QRectF(w->rect()).center());
}

void KeyboardFocus::tapAt(QWidget* w, QPointF local) {
    if (!w || !w->isEnabled()) return;
    // The press handler may delete the widget, for example by closing its dialog; the guard then
    // reads null and no release is sent.
    QPointer<QWidget> guard = w;
    const QPointF global = w->mapToGlobal(local);
    // The earlier value is put back at the end, so a tap made from inside another tap's handler
    // does not end the outer one's mark too soon.
    const bool wasTapping = filter() && filter()->tapping;
    if (filter()) filter()->tapping = true;
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (guard) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(guard, &release);
    }
    if (filter()) filter()->tapping = wasTapping;
}

void KeyboardFocus::focusByKey(QWidget* w) {
    if (!w) return;
    // Comes before setFocus(): if the widget already has the focus, no focusChanged follows, and
    // this call is what places the ring.
    setRingVisible(true);
    w->setFocus(Qt::TabFocusReason);
}

}  // namespace kavra
