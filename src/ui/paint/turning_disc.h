#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace kavra::paint {

// A disc that turns about its centre, written straight into a picture's pixels: the face of
// every turning wheel, and a stage that turns under one. A turning disc repaints a large area
// on every frame, so it is never drawn through the painter's filtered, blended transforms: each
// target pixel takes the face pixel it shows at that turn (nearest), opaque pixels replace what
// is there, the face's few translucent ones are blended over what lies under it.
//
// Which face pixel a target pixel shows is found one of two ways:
// - seen from straight above (Turn), the face only stretched and turned: a row of the target
//   steps through the face at a fixed rate, so nothing is prepared and any size, stretch or
//   angle costs the same (turn_span holds the rows' loops);
// - seen through any projection (a tilted stage, setView): once for the view, the disc is
//   resampled into rings (radius by angle) and each target pixel remembers its ring and angle,
//   so that a turn only shifts the angles.
//
// Angles are radians; a growing angle turns the face clockwise on screen.
class TurningDisc {
public:
    explicit TurningDisc(QPixmap face = {}) : source_(std::move(face)) {}
    bool hasFace() const { return !source_.isNull(); }

    // The face rendered once at `sizePx` square (premultiplied) and kept for the turns that
    // follow; a smooth painting of the face at rest uses the same picture.
    const QImage& face(int sizePx) { return face(sizePx, sharp_); }
    // Times a face picture was rendered from the source.
    int faceBuilds() const { return builds_; }
    // The face picture drawn filling `box`, turned by `angle` about its centre, through the
    // painter (the reference the direct forms are held against, and the face at rest).
    static void paintTurned(QPainter& p, const QRectF& box, const QImage& face, double angle,
                            bool smooth);

    // --- seen from above -----------------------------------------------------------------------
    // How finely the face is sampled: every pixel, or once for each 2x2 block of pixels, for a
    // face that moves too fast for the eye to tell them apart (its rim still every pixel, so
    // that its edges do not step in blocks).
    enum class Sampling { Full, Coarse };
    struct Turn {
        QPointF centre;     // the face's centre in the target's pixels
        double diameterPx;  // the unstretched face's diameter in the target's pixels
        double stretchX = 1, stretchY = 1;
        double angle = 0;
        Sampling sampling = Sampling::Full;
        // What lies under the face, or null: an opaque picture (RGB32 or premultiplied
        // ARGB32) whose top-left pixel sits at `underOrigin` in the target's pixels. With it,
        // every pixel of the clip inside the picture is written: the face where it covers, the
        // picture where it leaves off, and the face's translucent pixels blended over the
        // picture. The target's old pixels are never read, so nothing needs painting first.
        const QImage* under = nullptr;
        QPoint underOrigin{};
    };
    // The face turned and stretched as `turn` says, written into the pixels of `target` (RGB32
    // or premultiplied ARGB32): every pixel of the stretched circle inside `clip` is replaced
    // (the face's few translucent pixels are blended over it), every other pixel is left as it
    // is (or, with an underlay, takes the underlay's pixel). It shows what paintTurned draws
    // unsmoothed under the same transform, but nothing outside the circle is sampled, the
    // opaque face needs no blending, and the face's outermost pixel ring (its antialiased edge)
    // is left out. Returns false, drawing nothing, for another format.
    bool turnInto(QImage& target, const Turn& turn, const QRegion& clip);
    // turnInto on the pixels that `p` paints on, with the turn's centre, diameter and underlay
    // origin and the exposed region in p's own coordinates (the underlay itself is in device
    // pixels). It works for a painter on a raster image (a widget's backing store, or an
    // image) under a plain move and uniform scale, with no clip of its own; for any other
    // painter it returns false and draws nothing. Writing into those pixels directly spares a
    // picture of the face's size and its blended blit.
    bool turnOnDevice(QPainter& p, Turn turn, const QRegion& exposed);

    // --- seen through a projection -------------------------------------------------------------
    // A view of the disc: a picture of `sizePx` device pixels that shows the disc, a circle of
    // `radius` filled with `fill` with the face of `faceDiameter` in its middle, through a
    // projection. `toDisc` is the projection backwards: a point of the picture (in its device
    // pixels from its top-left) to the point of the unturned disc it shows, from the disc's
    // centre; the disc's lengths are in units of which one spans `dpr` device pixels, which is
    // also the picture's device pixel ratio.
    struct View {
        QSize sizePx;
        double dpr = 1;
        double radius = 0;
        double faceDiameter = 0;
        QColor fill = Qt::transparent;
        std::function<QPointF(QPointF)> toDisc;
    };
    // Prepares the view (the rings and each pixel's place in them); the turns that follow show
    // it. Costly: once for a size.
    void setView(const View& view);
    bool hasView() const { return !rings_.isNull(); }
    // The disc turned by `angle` as the view shows it. Without `under`, a translucent picture
    // of the disc alone (its rim's pixels covered in part), to blend over what lies under it.
    // With `under`, an opaque RGB32 picture whose pixels at `underAt` hold what lies under the
    // view (all of it): the disc laid over those pixels, ready to copy. `underKey` names what
    // `under` holds (nonzero); another key writes the whole picture again, the same one only
    // the disc's pixels, and the same angle nothing at all.
    const QImage& seenTurned(double angle, const QImage* under = nullptr, QPoint underAt = {},
                             int underKey = 0);
    // Pictures of the view seenTurned has written (a new angle or a new underlay).
    int seenFrames() const { return seenFrames_; }

private:
    struct SizedFace {
        QImage image;
        int px = 0;
    };
    const QImage& face(int sizePx, SizedFace& slot);

    QPixmap source_;
    SizedFace sharp_;
    // Half the size, for coarse sampling: a quarter of the memory to read while the face turns.
    SizedFace coarse_;
    int builds_ = 0;

    // The view's disc in rings: kAngles columns by one row per device pixel of radius.
    static constexpr int kAngles = 2048;
    QImage rings_;
    // One per pixel of the view: the pixel of rings_ it shows at turn 0 (row times kAngles plus
    // column), or -1 outside the disc.
    std::vector<qint32> lookup_;
    // The pixels on the disc with their lookup_ entry, in the order of the entries: a turn then
    // reads rings_ ring by ring along each ring (a picture of megabytes, read in screen order,
    // missed the cache on nearly every pixel) and writes the view's picture, which is small, out
    // of order. The pixels off the disc show the same whatever the turn and are written only
    // with a new view or underlay.
    struct DiscPixel {
        qint32 index;  // in the view's picture
        qint32 at;     // lookup_[index]
    };
    std::vector<DiscPixel> discPixels_;
    // The pixels on the rim, which the disc covers only in part: index and coverage (0-255).
    std::vector<std::pair<qint32, quint8>> rim_;
    QImage seen_;  // the view's picture of the last turn
    int seenShift_ = -1;
    int seenOver_ = -1;  // the underKey seen_ was laid over, or 0
    int seenFrames_ = 0;
};

}  // namespace kavra::paint
