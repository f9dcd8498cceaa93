#pragma once

#include "ui/keyboard_focus.h"

#include <QMouseEvent>
#include <QWidget>
#include <functional>

namespace kavra {

// Adds tap handling to a widget: the action runs when a press is released inside the widget;
// a press dragged off it does nothing. A widget with an action is a keyboard control too:
// Enter and Space tap it (see KeyboardFocus).
template <typename Base>
class Tappable : public Base {
public:
    using Base::Base;

    void setOnTap(std::function<void()> onTap) {
        onTap_ = std::move(onTap);
        if (onTap_) KeyboardFocus::makeControl(this, this->accessibleName());
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        pressed_ = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        const bool fire = pressed_ && this->rect().contains(e->position().toPoint());
        pressed_ = false;
        if (fire && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    bool pressed_ = false;
};

}  // namespace kavra
