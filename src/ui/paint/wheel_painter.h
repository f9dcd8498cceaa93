#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRegion>

class QPainter;

namespace kavra::paint {

// A wheel: its face picture, rendered once at the size it is shown and then only turned, and a
// ball that travels round the centre. Angles are radians; a growing face angle turns the face
// clockwise; the ball is drawn at its rest point turned by minus its angle (counter-clockwise
// for a growing angle).
class WheelPainter {
public:
    explicit WheelPainter(QPixmap face = {}) : source_(std::move(face)) {}
    bool hasFace() const { return !source_.isNull(); }

    // The face filling `square`, turned by `angle` about its centre. `smooth` off samples the
    // face without filtering, which costs a fraction while a large face turns fast.
    void paintFace(QPainter& p, const QRectF& square, double angle, bool smooth = true);

    // How finely turnInto samples the face: every pixel, or once for each 2x2 block of pixels,
    // for a face that moves too fast for the eye to tell them apart (its rim still every pixel,
    // so that its edges do not step in blocks).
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
    // The face turned and stretched as `turn` says, written straight into the pixels of
    // `target` (RGB32 or premultiplied ARGB32) with nearest sampling: every pixel of the
    // stretched circle inside `clip` is replaced (the face's few translucent pixels are blended
    // over it), every other pixel is left as it is (or, with an underlay, takes the underlay's
    // pixel). It shows what paintFace draws unsmoothed
    // under the same transform at a fraction of the cost for a large face: nothing outside the
    // circle is sampled, the opaque face needs no blending, and the face's outermost pixel ring
    // (its antialiased edge) is left out. Returns false, drawing nothing, for another format.
    bool turnInto(QImage& target, const Turn& turn, const QRegion& clip);
    // turnInto on the pixels that `p` paints on, with the turn's centre, diameter and
    // underlay origin and the exposed region in p's own coordinates (the underlay itself is in
    // device pixels). It works for a painter on a raster image (a
    // widget's backing store, or an image) under a plain move and uniform scale, with no clip
    // of its own; for any other painter it returns false and draws nothing. Writing into those
    // pixels directly spares a picture of the face's size and its blended blit.
    bool turnOnDevice(QPainter& p, Turn turn, const QRegion& exposed);

    struct Ball {
        QPointF restPoint;  // the ball's centre at angle 0, relative to the square's top-left
        double diameter = 15;
        QColor colour = Qt::white;
    };
    void paintBall(QPainter& p, const QRectF& square, const Ball& ball, double angle);
    // Where the ball's centre is drawn for an angle (what paintBall draws).
    static QPointF ballCentre(const QRectF& square, const Ball& ball, double angle);

    int faceBuilds() const { return builds_; }

    // Whole pixels covering the ellipse inscribed in `box`, as `bands` rectangles one over the
    // other, each as wide as the ellipse at its widest row in the band: what a turning face
    // changes, without the box's corners (and whatever stands over them).
    static QRegion ellipseCover(const QRectF& box, int bands);

private:
    struct SizedFace {
        QImage image;
        int px = 0;
    };
    const QImage& face(int sizePx, SizedFace& slot);
    const QImage& face(int sizePx) { return face(sizePx, sharp_); }

    QPixmap source_;
    SizedFace sharp_;
    // Half the size, for coarse sampling: a quarter of the memory to read while the face turns.
    SizedFace coarse_;
    int builds_ = 0;
};

}  // namespace kavra::paint
