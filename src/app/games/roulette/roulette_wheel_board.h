#pragma once

#include "app/games/common/board_view.h"
#include "app/games/roulette/roulette_board_layouter.h"
#include "platform/timers.h"
#include "ui/paint/coin_painter.h"

#include <QHash>
#include <QPixmap>

namespace kavra {

struct AppContext;
class RouletteWheelController;

// The roulette betting table. Cells, labels and the grid picture are painted once into the
// cached layer; coins and the winning number's marker are painted on every frame. A tap on a
// cell, a spot or a coin places the selected chip there through the controller; the
// information button asks for the history panel.
class RouletteWheelBoard : public games::BoardView {
    Q_OBJECT
public:
    // `screen`: the W x H the board's fractions refer to.
    RouletteWheelBoard(RouletteWheelController& controller, AppContext& ctx, QSizeF screen,
                       QWidget* parent = nullptr);

    void setScreen(QSizeF screen);
    QSizeF boardSize(QSizeF) const override { return screen_; }
    const RouletteBoardLayouter& rouletteLayouter() const { return layouter_; }
    std::optional<Hit> hitAt(QPointF widgetPoint) const override;

    // The coin picture for an amount staked on a position (none: a plain disc).
    static QString coinPicture(qint64 amount);
    // The marker's transform about its bottom centre: a turn about the vertical axis, without
    // perspective.
    static constexpr double kMarkerTurn = 1.00186;  // radians
    static QTransform markerTransform();
    // The rectangle the marker is drawn in for a number cell, before its transform.
    QRectF markerRect(const QRectF& cell) const;
    // The number whose cell carries the marker now: while the result is shown, a winning
    // number from 1 to 36 (0 and 00 have no marker), and for kMarkerHoldMs into the next
    // round. That round's first tick clears the result only a moment after its announcement,
    // and the wheel's pop-up covers the board for most of that moment: without the hold the
    // player hardly sees which number won.
    std::optional<int> markedCell() const;
    static constexpr int kMarkerHoldMs = 5000;

    const paint::CoinPainter& coinPainter() const { return coins_; }

signals:
    void historyRequested();

protected:
    void paintStatic(QPainter& p, QSizeF boardSize) override;
    void paintMoving(QPainter& p) override;
    void spotTapped(const Hit& hit, Qt::MouseButton button) override;

private:
    const QPixmap& picture(const QString& asset);
    // The cell the controller's result marks, without the hold.
    std::optional<int> resultCell() const;
    void followResult();

    RouletteWheelController& controller_;
    AppContext& ctx_;
    QSizeF screen_;
    RouletteBoardLayouter layouter_;
    paint::CoinPainter coins_;
    QHash<QString, QPixmap> pictures_;
    std::optional<int> heldCell_;
    TimerId holdTimer_ = 0;
};

}  // namespace kavra
