#pragma once

#include "platform/timers.h"
#include "ui/paint/layer_cache.h"
#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QLinearGradient>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

namespace kavra {

// A box that is tappable as a whole: a background gradient or picture, corner radii, a border,
// optional clipping, and one content widget placed by its alignment inside the padding.
class CustomContainer : public Tappable<QWidget> {
    Q_OBJECT
public:
    struct Radii {
        double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    };
    struct Look {
        Qt::Alignment alignment = Qt::AlignCenter;
        QMargins padding;
        std::optional<QLinearGradient> gradient;  // stops in 0..1 from top to bottom
        Radii radii;
        QColor border = Qt::transparent;
        double borderWidth = 0;
        QString picture;  // drawn to fill
        bool clip = false;
    };
    CustomContainer(Look look, QWidget* content = nullptr, std::function<void()> onTap = {},
                    QWidget* parent = nullptr);
    QWidget* content() const { return content_; }
    const Look& look() const { return look_; }
    void setPicture(const QString& asset);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QPainterPath shape() const;
    void paintLook(QPainter& p);
    Look look_;
    QPixmap picture_;
    QWidget* content_;
    paint::LayerCache drawn_;
};

// One line of text in a centred box, never scaled by the system's text size; without a style
// of its own it gets a black shadow.
class SmallText : public TextWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<double> size;  // default W / 50
        int weight = 400;
        QColor colour = Qt::white;
        Qt::Alignment alignment = Qt::AlignCenter;
        QString family = QStringLiteral("roboto");
        std::optional<TextStyle> style;  // replaces every option above
    };
    SmallText(const QString& text, Options options, QWidget* parent = nullptr);
    static TextStyle styleFor(const Options& options);
};

// A button of the game that may blink: a label on a picture with rounded corners; while lit it
// gets an amber border and an orange glow. Only this control repaints when it blinks, and its
// timer stops while it is off screen.
class BlinkingButton : public Tappable<QWidget> {
    Q_OBJECT
public:
    struct Look {
        QString label;
        QString picture;
        CustomContainer::Radii radii;
        int periodMs = 500;
        double labelHeightShare = 0.023;  // of the screen height
    };
    BlinkingButton(Look look, QSize size, bool blinking, Timers& timers, QWidget* parent = nullptr);
    ~BlinkingButton() override;

    void setBlinking(bool on);
    bool blinking() const { return blinking_; }
    bool lit() const { return lit_; }
    const QString& label() const { return look_.label; }
    // Where the button paints only fully opaque pixels now, lit or not, in its own coordinates.
    QRegion opaqueArea();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void startTimer();
    void stopTimer();
    void paintLook(QPainter& p);
    // The cache of the look shown now (lit or not), and that look drawn.
    paint::LayerCache& shown();
    const QImage& drawn();
    Look look_;
    Timers& timers_;
    QPixmap picture_;
    bool blinking_ = false;
    bool lit_ = false;
    TimerId timer_ = 0;
    // Both looks as drawn, unlit and lit: the blink swaps two pictures.
    paint::LayerCache drawn_[2];
};

// "Take" (side "left") or "Bet Ok" (any other side), blinking every half second.
class BlinkingTakeOption : public BlinkingButton {
    Q_OBJECT
public:
    BlinkingTakeOption(QSize size, bool blinking, const QString& side, Timers& timers,
                       QWidget* parent = nullptr);
    static Look lookFor(const QString& side);
};

// "Cancel Bet", blinking every second.
class BlinkingCancelRepeat : public BlinkingButton {
    Q_OBJECT
public:
    BlinkingCancelRepeat(QSize size, bool blinking, Timers& timers, QWidget* parent = nullptr);
};

// The decorative star: 80 % opaque, then invisible, every 2 seconds.
class BlinkingStar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 2000;
    static constexpr int kWidth = 30;
    BlinkingStar(Timers& timers, QWidget* parent = nullptr);
    ~BlinkingStar() override;
    bool lit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    Timers& timers_;
    QPixmap picture_;
    bool lit_ = true;
    TimerId timer_ = 0;
};

}  // namespace kavra
