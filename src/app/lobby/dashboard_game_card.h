#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

namespace kavra {

class Timers;

// One game card of the lobby (`GameModel`): its picture and what a tap on it does.
struct GameModel {
    QString image;
    std::function<void()> action;
};

// A card that shrinks while pressed, springs up on release and, 90 ms later, settles back and
// runs its action, provided it is still on screen. A press dragged off the card settles back
// without running anything.
class DashboardGameCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPressedScale = 0.9;
    static constexpr double kReleasedScale = 1.06;
    static constexpr double kRestScale = 1.0;
    static constexpr int kScaleMs = 140;
    static constexpr int kActionDelayMs = 90;
    static constexpr double kCornerRadius = 10;
    static constexpr double kRoomScale = 1.1;

    // `onScreen` tells whether the screen holding the card is still up when the action is due.
    DashboardGameCard(GameModel model, Timers& timers, std::function<bool()> onScreen,
                      QWidget* parent = nullptr);

    // The card's resting size; the widget is a little larger so that the card can spring up
    // without being cut off.
    void setCardSize(QSize size);
    QSize cardSize() const { return cardSize_; }
    // Where the resting card lies inside the widget.
    QRect cardRect() const;

    const GameModel& model() const { return model_; }
    // The scale the card is animating towards (or resting at).
    double targetScale() const { return target_; }
    double scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void animateTo(double scale);
    void cancelPress();

    GameModel model_;
    Timers& timers_;
    std::function<bool()> onScreen_;
    QPixmap picture_;
    QVariantAnimation* animation_;
    QSize cardSize_;
    double scale_ = kRestScale;
    double target_ = kRestScale;
    bool pressed_ = false;
};

}  // namespace kavra
