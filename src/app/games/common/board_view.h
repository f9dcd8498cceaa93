#pragma once

#include "app/games/common/board_layouter.h"
#include "ui/focus_navigation.h"
#include "ui/paint/layer_cache.h"
#include "ui/paint/projection.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <optional>

namespace kavra::games {

// A game board seen in perspective. What never moves (cells, texts, frames) is painted once
// through the projection into a cached layer; each frame blits it and then paints what moves
// (coins, markers, the selected chip) upright at projected points. A tap goes back through the
// projection to the board's frame, where the layouter says which spot it hit.
class BoardView : public QWidget {
    Q_OBJECT
public:
    // The projection for a widget of a given size (made again on every resize).
    using ProjectionFactory = std::function<paint::Projection(QSizeF widgetSize)>;

    explicit BoardView(QWidget* parent = nullptr);

    void setProjectionFactory(ProjectionFactory factory);
    const paint::Projection& projection() const { return projection_; }
    const BoardLayouter& layouter() const { return *layouter_; }

    // The board's size in its own frame for a widget size (by default the same).
    virtual QSizeF boardSize(QSizeF widgetSize) const { return widgetSize; }

    // What a tap at a point of the widget lands on: a spot, maybe through a coin lying on it.
    struct Hit {
        BoardLayouter::Spot spot;
        bool onCoin = false;
    };
    // By default the layouter's spot under the point; a board with coins lets them answer
    // first.
    virtual std::optional<Hit> hitAt(QPointF widgetPoint) const;
    // A widget point of a board point.
    QPointF toWidget(QPointF boardPoint) const { return projection_.map(boardPoint); }

    // Paints the board as the widget shows it (also used by benchmarks and previews): the
    // exposed part, or all of it when `exposed` is empty.
    void render(QPainter& p, const QRegion& exposed = {});
    // Off: the static part is painted through the projection on every frame (to compare).
    void setStaticLayerCached(bool on);
    const paint::LayerCache& staticLayer() const { return layer_; }
    // Forces the layout and projection for the current size (a widget that is never shown).
    void relayout();

    // The keyboard's ring over the board: arrows move it from spot to spot as the player sees
    // them (through the projection), Enter and Space press the ringed spot as a click on it
    // does, and the board reads each spot's name to assistive technology.
    using SpotNamer = std::function<QString(const BoardLayouter::Spot&)>;
    void setSpotNamer(SpotNamer namer) { namer_ = std::move(namer); }
    QString spotName(const BoardLayouter::Spot& spot) const;
    // The ringed spot; the first spot until a key moves it. Null on an empty board.
    const BoardLayouter::Spot* ringSpot() const;
    void setRingSpot(int code, BoardLayouter::Kind kind);
    // Moves the ring one spot in a direction; false at the board's edge.
    bool moveRing(FocusDirection direction);
    // What a click with `button` on the ringed spot does (through a coin lying there when the
    // click would hit the coin).
    void pressRing(Qt::MouseButton button);
    // What a click with `button` at the centre of a spot does.
    void pressSpot(const BoardLayouter::Spot& spot, Qt::MouseButton button);
    // The ringed spot's outline, in the widget's frame.
    QPainterPath ringShape() const;
    // Backspace: what the table does with it (a secondary click on the ringed spot, say);
    // without it the key passes on to the screen.
    void setUndoKey(std::function<void()> undo) { undo_ = std::move(undo); }

    // Where a spot is painted, in the widget's frame: by default its tap area through the
    // projection; a board that draws a spot upright (a chip) gives that shape instead.
    virtual QPainterPath fieldShape(const BoardLayouter::Spot& spot) const;
    // A flat colour over a shape of the widget, for checks that read the rendered window for
    // whatever lies over a field: painted above the static part and under what moves, or last
    // of all (for what is itself drawn with what moves, such as the chips). An empty shape
    // paints nothing.
    enum class KeyLayer { UnderMoving, Top };
    void setKey(const QPainterPath& shape, QColor colour, KeyLayer layer);

protected:
    // The game's layouter; a derived board sets it in its constructor, once its own members
    // exist.
    void setLayouter(BoardLayouter& layouter) { layouter_ = &layouter; }
    // The static part, in the board's frame; the painter already applies the projection.
    virtual void paintStatic(QPainter& p, QSizeF boardSize) = 0;
    // What moves, in the widget's frame (use toWidget and the projection's local scale).
    virtual void paintMoving(QPainter& p) { Q_UNUSED(p); }
    // A spot was tapped (pressed and released on the same spot) with a button.
    virtual void spotTapped(const Hit& hit, Qt::MouseButton button) = 0;
    // The static part looks different now (for example a variant's texts changed).
    void invalidateStatic() { layer_.invalidate(); }

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    BoardLayouter* layouter_ = nullptr;
    ProjectionFactory factory_;
    paint::Projection projection_;
    paint::LayerCache layer_;
    bool cached_ = true;
    QSize laidOutFor_;
    struct Press {
        Hit hit;
        Qt::MouseButton button = Qt::NoButton;
    };
    std::optional<Press> press_;
    SpotNamer namer_;
    std::function<void()> undo_;
    std::optional<std::pair<int, BoardLayouter::Kind>> ring_;
    QWidget* ringOverlay_ = nullptr;
    void ringMoved();
    struct Key {
        QPainterPath shape;
        QColor colour;
        KeyLayer layer = KeyLayer::UnderMoving;
    };
    Key key_;
    void paintKey(QPainter& p, KeyLayer layer) const;
};

}  // namespace kavra::games
