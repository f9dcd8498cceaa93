#pragma once

#include "app/games/common/board_view.h"
#include "app/games/timer36/timer36_bets.h"
#include "app/games/timer36/timer36_board_layouter.h"
#include "ui/paint/coin_painter.h"

#include <QHash>
#include <QPixmap>

namespace kavra {

struct AppContext;
class Timer36Controller;

// The Timer 36 betting board: the numbers, the outside fields, the inside positions and the
// chip row, with the coins of the controller's bets and the result marker. A tap asks the
// controller to place the selected chip; a secondary click on a coin (or on an inside
// position) takes that place's bet back where the variant allows it. Sizes follow the stage
// the board lies on (W x H, the widget's own size).
class Timer36Board : public games::BoardView {
    Q_OBJECT
public:
    Timer36Board(Timer36Controller& controller, AppContext& ctx, QWidget* parent = nullptr);

    const Timer36BoardLayouter& boardLayouter() const { return layouter_; }

    // The coin picture for an amount on a position (the same for every kind of place).
    static QString coinPicture(qint64 amount);
    // The amount's text size: one digit, two digits, or more (smaller on inside positions).
    static double coinTextSize(qint64 amount, bool inside, double W);

    // Where a coin of a bet is drawn (widget frame) and how wide, for tests and benchmarks.
    struct PlacedCoin {
        int code = 0;
        qint64 amount = 0;
        QPointF centre;
        double diameter = 0;
    };
    std::vector<PlacedCoin> placedCoins() const;
    // Where the result marker stands (its bottom centre, widget frame), if it is shown.
    std::optional<QRectF> markerRect() const;
    int coinsPainted() const { return coins_.paintedCount(); }
    // Off: the result marker is left to a layer above the board (the screen's, so that the
    // wheel stage's front picture, which may stand over the marked number, never hides it).
    void setPaintsMarker(bool on) { paintsMarker_ = on; }
    // Paints the result marker, if it is shown, in the widget's frame.
    void paintMarker(QPainter& p);

    std::optional<Hit> hitAt(QPointF widgetPoint) const override;
    QPainterPath fieldShape(const games::BoardLayouter::Spot& spot) const override;
    QSizeF boardSize(QSizeF widgetSize) const override;

signals:
    // What the board shows over its static layer (coins, the selected chip, the marker) has
    // changed. The controller notifies on every tick; the board repaints only on this.
    void movingChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintStatic(QPainter& p, QSizeF boardSize) override;
    void paintMoving(QPainter& p) override;
    void spotTapped(const Hit& hit, Qt::MouseButton button) override;

private:
    const QPixmap& picture(const QString& asset);
    void paintNumber(QPainter& p, const games::BoardLayouter::Spot& s, double W);
    void paintOutside(QPainter& p, const games::BoardLayouter::Spot& s, double W);
    void paintChips(QPainter& p);

    Timer36Controller& controller_;
    AppContext& ctx_;
    Timer36BoardLayouter layouter_;
    paint::CoinPainter coins_;
    QHash<QString, QPixmap> pictures_;
    bool paintsMarker_ = true;
    QSizeF markerSize_;  // the marker picture's own size
    // The area a paint event repaints (empty: everything); coins outside it are skipped.
    QRectF exposed_;
    bool exposedAt(QPointF centre, double diameter) const;
    // What the moving layer showed at the last notification.
    struct Shown {
        timer36::BetList bets;
        int selectedChip = 0;
        int markedIndex = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
};

}  // namespace kavra
