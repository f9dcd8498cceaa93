#pragma once

#include <QAccessible>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class QPainterPath;
class QWidget;

namespace kavra {

// The keyboard and the screen reader reach the client's painted controls through this one
// place. A control marked here stops Tab, takes Enter and Space as a tap (a press and a release
// at its centre, so the very handler a mouse reaches runs, with its own rules and refusals),
// and shows assistive technology its name and role. The focus ring is drawn only while the
// keyboard moved the focus last: a player with a mouse never sees it.
class KeyboardFocus {
public:
    // Once per application (the route stack calls it); later calls do nothing.
    static void install();

    // Whether the focus ring shows now: a key was pressed after the last mouse press.
    static bool ringVisible();
    static void setRingVisible(bool on);

    // The ring in the tables' style: the gold of a selected chip over a dark rim, so that it
    // stands out on light and dark pictures alike.
    static void paintRing(QPainter& p, const QRectF& box, double radius = 8);
    static void paintRing(QPainter& p, const QPainterPath& shape);

    // Marks a control: Tab reaches it (a click does not move the focus to it, so a text field
    // keeps its caret when a button beside it is clicked), Enter and Space tap it, and its
    // accessible name and role are `name` and `role`.
    static void makeControl(QWidget* w, const QString& name,
                            QAccessible::Role role = QAccessible::Button);
    // Names a figure that takes no focus: a balance, a timer, a results strip. A new name is
    // announced as a change of name, which screen readers read out for a live figure.
    static void nameFigure(QWidget* w, const QString& name,
                           QAccessible::Role role = QAccessible::StaticText);
    // A control that is ticked or not (a row that is picked); screen readers read it.
    static void setChecked(QWidget* w, bool checked);
    // The widget that takes the focus when its page or dialog comes to the top.
    static void setInitialFocus(QWidget* w);
    static bool isInitialFocus(const QWidget* w);
    // The widget paints its own focus indication (a board's ring over one of its spots).
    static void setOwnRing(QWidget* w);
    // Whether Enter and Space tap this widget.
    static bool isTapControl(const QWidget* w);

    // Taps a control as a pointer would: a left press and release at its centre, or at a
    // point of it (a chip of a tray that is one widget).
    static void tap(QWidget* w);
    static void tapAt(QWidget* w, QPointF local);
    // Moves the focus as a key does (the ring shows).
    static void focusByKey(QWidget* w);
};

}  // namespace kavra
