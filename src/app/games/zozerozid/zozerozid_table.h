#pragma once

#include "app/games/common/coin_model.h"
#include "ui/paint/layer_cache.h"
#include "ui/tappable.h"

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kavra {

class GifWidget;

// One number of the table: the amount on it above a tile whose colour says whether it has a
// bet, a circle with the number whose fill says how large the bet is, and the win highlight.
class ZozNumberCell : public Tappable<QWidget> {
    Q_OBJECT
public:
    ZozNumberCell(int number, QWidget* parent = nullptr);
    int number() const { return number_; }
    // The amount on the number; none without a bet record.
    void setAmount(std::optional<qint64> amount);
    std::optional<qint64> amount() const { return amount_; }
    void setHighlighted(bool on);
    bool highlighted() const;
    // The tile's area in the cell.
    QRect tileRect() const;
    QRect amountRect() const;
    // The fill of the circle now (none: no fill).
    std::optional<QColor> circleColour() const;
    // Where the cell paints only fully opaque pixels, in its own coordinates.
    QRegion opaqueArea();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void paintLook(QPainter& p);
    // The cell as drawn, made again only when its look or size changed.
    const QImage& look();
    int number_;
    std::optional<qint64> amount_;
    QPixmap amountBox_, green_, orange_;
    GifWidget* highlight_;
    // The cell as drawn: the highlight animation over it repaints it often.
    paint::LayerCache look_;
};

// A chip tray: a gradient panel tilted back about its top edge holding four chips. The left
// tray takes taps on its untilted area, the right one only on the tilted one.
class ZozChipTray : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTilt = 0.8;  // radians about the horizontal axis at the top edge
    enum class Side { Left, Right };
    ZozChipTray(std::vector<games::CoinModel> chips, Side side, QSize chipSize,
                std::function<void(int value)> onChip, QWidget* parent = nullptr);
    void setSelected(int value);
    void setChipSize(QSize size) {
        chipSize_ = size;
        look_.invalidate();
        update();
    }
    int selected() const { return selected_; }
    // The chip whose tap area holds a point of the widget.
    std::optional<int> chipAt(QPointF p) const;
    // A chip's untilted area in the widget.
    QRectF chipRect(int i) const;
    // How far down the tilted panel reaches.
    double tiltedHeight() const;
    const std::vector<games::CoinModel>& chips() const { return chips_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void paintLook(QPainter& p);
    std::vector<games::CoinModel> chips_;
    std::vector<QPixmap> pictures_;
    Side side_;
    QSize chipSize_;
    std::function<void(int)> onChip_;
    int selected_ = 0;
    std::optional<int> pressed_;
    // The tray as drawn: the animation over it repaints it often.
    paint::LayerCache look_;
};

// The last results' numbers in a row: the newest at the right end, older ones to its left.
class ZozLastData : public QWidget {
    Q_OBJECT
public:
    explicit ZozLastData(QWidget* parent = nullptr);
    // Newest first, as the answer lists them.
    void setNumbers(std::vector<qint64> newestFirst);
    // Left to right as drawn.
    QStringList shownLeftToRight() const;
    // Where each number's disc is drawn, newest first (the widget's frame).
    std::vector<QRectF> numberBoxes() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintLook(QPainter& p);
    std::vector<qint64> numbers_;
    paint::LayerCache look_;
};

}  // namespace kavra
