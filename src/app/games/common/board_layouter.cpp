/*
 * Answers which spot has a code and which spot lies under a point, from a list that the derived
 * class's build() fills. Both questions go through spots(), which rebuilds the list first if
 * setSize has marked it dirty.
 */
#include "app/games/common/board_layouter.h"

#include <cmath>

namespace kavra::games {

bool BoardLayouter::Spot::contains(QPointF p) const {
    if (diamond) {
        const double hw = box.width() / 2, hh = box.height() / 2;
        if (hw <= 0 || hh <= 0) return false;
        // The offsets, as shares of the half width and half height, may add up to 1 at most. In a
        // 40 x 20 box, a point 10 right and 5 below the centre gives 0.5 + 0.5 = 1.0 and still
        // hits.
        return std::abs(p.x() - box.center().x()) / hw + std::abs(p.y() - box.center().y()) / hh <=
               1.0;
    }
    if (!round) return box.contains(p);
    const double rx = box.width() / 2, ry = box.height() / 2;
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (p.x() - box.center().x()) / rx;
    const double dy = (p.y() - box.center().y()) / ry;
    return dx * dx + dy * dy <= 1.0;
}

void BoardLayouter::setSize(QSizeF size) {
    if (size == size_) return;
    size_ = size;
    dirty_ = true;
}

void BoardLayouter::ensureBuilt() const {
    if (!dirty_) return;
    // The layout is a cache of build(); making it does not change what the layouter means.
    auto* self = const_cast<BoardLayouter*>(this);
    spots_.clear();
    self->build(size_, spots_);
    dirty_ = false;
    ++builds_;
}

const std::vector<BoardLayouter::Spot>& BoardLayouter::spots() const {
    ensureBuilt();
    return spots_;
}

const BoardLayouter::Spot* BoardLayouter::spot(int code, Kind kind) const {
    // The returned pointer leads into spots_ and must not be kept across a rebuild.
    for (const Spot& s : spots())
        if (s.code == code && s.kind == kind) return &s;
    return nullptr;
}

const BoardLayouter::Spot* BoardLayouter::hitAt(QPointF p) const {
    const std::vector<Spot>& all = spots();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->contains(p)) return &*it;
    return nullptr;
}

}  // namespace kavra::games
