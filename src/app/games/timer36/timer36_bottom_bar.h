#pragma once

#include "app/games/timer36/timer36_view_rules.h"

#include <QSizeF>
#include <QWidget>
#include <functional>

namespace kavra {

struct AppContext;
class CircularPercentIndicator;
class ImageButton;
class ImageWidget;
class TextWidget;
class Timer36Controller;

// One place in the bottom bar: a picture button when it is shown, otherwise an empty box of
// the bar's small size that keeps the place.
class Timer36BarSlot final : public QWidget {
    Q_OBJECT
public:
    Timer36BarSlot(const QString& picture, QSize shownSize, QSize emptySize,
                   std::function<void()> onTap, QWidget* parent = nullptr);
    void setShown(bool shown);
    void setPicture(const QString& picture);
    bool shown() const;
    ImageButton* button() const { return button_; }

private:
    ImageButton* button_;
    QSize shownSize_;
    QSize emptySize_;
};

// The bar across the bottom of a Timer 36 table: the neighbour button over the balance, the
// name, the bet buttons, the history button and the timer column with the leave button. What
// shows follows the controller; taps go to the controller or to the screen's actions.
class Timer36BottomBar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> neighbour;
        std::function<void()> history;
        std::function<void()> leave;
    };

    Timer36BottomBar(Timer36Controller& controller, AppContext& ctx, QSizeF screen, Actions actions,
                     QWidget* parent = nullptr);

    Timer36BarSlot& removeSlot() { return *remove_; }
    Timer36BarSlot& doubleSlot() { return *double_; }
    Timer36BarSlot& repeatSlot() { return *repeat_; }
    QWidget* neighbourButton() const { return neighbour_; }
    QWidget* historyButton() const { return history_; }
    QWidget* leaveButton() const { return leave_; }
    QString balanceText() const;
    QString timeText() const;
    CircularPercentIndicator& ring() { return *ring_; }
    timer36::ScreenControls::RepeatPlace repeatPlace() const { return repeatPlace_; }

    void refresh();

private:
    QWidget* infoBox(const QString& label, TextWidget*& value);

    Timer36Controller& controller_;
    AppContext& ctx_;
    QSizeF screen_;
    QWidget* neighbour_;
    TextWidget* balance_;
    TextWidget* name_;
    Timer36BarSlot* remove_;
    Timer36BarSlot* double_;
    Timer36BarSlot* repeat_;
    QWidget* history_;
    TextWidget* time_;
    QWidget* watch_;
    CircularPercentIndicator* ring_;
    QWidget* leave_;
    timer36::ScreenControls::RepeatPlace repeatPlace_ = timer36::ScreenControls::RepeatPlace::Empty;
};

}  // namespace kavra
