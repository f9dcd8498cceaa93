#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace kavra::games {

// Where everything that takes a tap lies on a game's board, in the board's own flat frame
// (before any perspective): a shape per position code, and the reverse, the code under a
// point. A game derives from it and lays its spots out in build(). The layout is made lazily,
// at the first question after the board's size changed.
class BoardLayouter {
public:
    enum class Kind {
        Number,   // a single number
        Outside,  // columns, dozens, even chances
        Inside,   // splits, corners, streets, lines between the numbers
        Chip,     // a chip of the chip row; the code is the chip's index in the row
    };

    struct Spot {
        int code = 0;
        Kind kind = Kind::Number;
        QRectF box;          // the tap area
        bool round = false;  // the tap area is the ellipse inside the box
        double coinDiameter = 0;
        // Last, so that the positional initialisers of the other fields keep their meaning.
        bool diamond = false;  // the tap area is the diamond through the box's side middles

        QPointF centre() const { return box.center(); }
        bool contains(QPointF p) const;
    };

    virtual ~BoardLayouter() = default;

    // The size the board is laid out for (the screen's W x H for fraction-sized boards).
    void setSize(QSizeF size);
    QSizeF size() const { return size_; }

    // Every spot in paint order: a spot listed later lies above the ones before it.
    const std::vector<Spot>& spots() const;
    // The spot for a code (chips are looked up by their index), or null.
    const Spot* spot(int code, Kind kind) const;
    // The topmost spot under a point of the board's frame, or null. Exactly one spot answers
    // for any point, even where tap areas overlap.
    const Spot* hitAt(QPointF boardPoint) const;

    // How often the layout was made (it is made again only after a change of size).
    int builds() const { return builds_; }

protected:
    // Lays out every spot for `size` into `out`, in paint order. Games keep any other geometry
    // they draw (frames, labels) in their own members here too.
    virtual void build(QSizeF size, std::vector<Spot>& out) = 0;
    // Makes the layout now if it is due (for the derived class's own accessors).
    void ensureBuilt() const;

private:
    QSizeF size_;
    mutable std::vector<Spot> spots_;
    mutable bool dirty_ = true;
    mutable int builds_ = 0;
};

}  // namespace kavra::games
