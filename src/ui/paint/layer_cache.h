#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>

class QPainter;
class QPaintEvent;
class QWidget;

namespace kavra::paint {

// A picture of what does not move (a projected board, a wheel face), painted once and blitted
// every frame. It is painted again when its size or device pixel ratio changes, or after
// invalidate(). The image is premultiplied ARGB, the raster engine's own format, so blitting it
// converts nothing.
class LayerCache {
public:
    using Painter = std::function<void(QPainter&, QSize logicalSize)>;

    // The layer for this size; `paint` runs only when the cached one does not fit.
    const QImage& get(QSize logicalSize, double devicePixelRatio, const Painter& paint);
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }
    int builds() const { return builds_; }
    // Where the layer last built paints only fully opaque pixels, in logical coordinates (see
    // opaqueRegion); worked out once for each build. Empty before the first.
    const QRegion& opaqueArea();

private:
    QImage image_;
    QRegion opaque_;
    int opaqueOf_ = 0;  // the build opaque_ belongs to
    QSize size_;
    double dpr_ = 0;
    bool valid_ = false;
    int builds_ = 0;
};

// Draws the part of a picture that a paint event exposes, at the same place, the picture's
// top-left at `at`: a small update under an animation blits a small rectangle. Pass the event's
// region, not its bounding rectangle: a region of several rectangles is drawn one rectangle at a
// time, each as the only clip. Against a clip of several rectangles the raster engine takes its
// general path, which hands each picture to a pool of threads and waits for them, several times
// the work of the straight copy it makes within a single rectangle.
void drawExposed(QPainter& p, const QImage& picture, const QRegion& exposed, QPoint at = {});
void drawExposed(QPainter& p, const QPixmap& picture, const QRegion& exposed, QPoint at = {});

// The whole paint event of a widget whose look is one cached layer: the exposed part of the
// layer for the widget's size and pixel ratio, which `paint` draws again only when it does not
// fit (or after invalidate()).
void paintCached(QWidget& widget, LayerCache& cache, const QPaintEvent& event,
                 const std::function<void(QPainter&)>& paint);

}  // namespace kavra::paint
