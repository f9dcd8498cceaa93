#include "ui/anim/animation_scale.h"
#include "ui/paint/coin_painter.h"
#include "ui/paint/layer_cache.h"
#include "ui/paint/opaque_region.h"
#include "ui/paint/projection.h"
#include "ui/paint/shape_painters.h"
#include "ui/paint/turn_span.h"
#include "ui/paint/turning_disc.h"
#include "ui/paint/wheel_painter.h"
#include "ui/widgets/circular_percent_indicator.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <cmath>
#include <random>

using namespace kavra;
using namespace kavra::paint;

namespace {

// A table seen from a seat: a flat picture turned, tilted back with perspective and scaled,
// about its centre.
Projection tableView() {
    Projection::Chain chain(QPointF(960, 540));
    chain.shearY(0.08).translate(-30, 120).rotateZ(0.3).tilt(0.0004, 0.9, 0.01, 0.2).scale(0.9);
    return Projection(chain.matrix());
}

bool near(QPointF a, QPointF b, double eps = 0.05) {
    return std::abs(a.x() - b.x()) < eps && std::abs(a.y() - b.y()) < eps;
}

CoinPainter::Coin coinAt(QPointF centre, double diameter, const QPixmap* picture) {
    CoinPainter::Coin c;
    c.centre = centre;
    c.diameter = diameter;
    c.picture = picture;
    return c;
}

QImage canvas(QSize size = {200, 200}) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    return img;
}

// A wheel face with detail everywhere: twenty coloured sectors, a ring and a mark near the top.
QPixmap detailedFace(int side = 240) {
    QPixmap face(side, side);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, side, side);
    for (int i = 0; i < 20; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(i * 18, 200, 80 + (i % 3) * 70));
        p.drawPie(box, (90 - i * 18) * 16, -18 * 16);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, side / 30.0));
    p.drawEllipse(box.adjusted(side * 0.3, side * 0.3, -side * 0.3, -side * 0.3));
    p.fillRect(QRectF(side * 0.45, side * 0.05, side * 0.1, side * 0.15), Qt::yellow);
    return face;
}

// The share of pixels whose colours differ by more than `tolerance` in some channel.
double differingShare(const QImage& a, const QImage& b, int tolerance = 40) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++differing;
        }
    return static_cast<double>(differing) / (a.width() * a.height());
}

// The face as the painter draws it unsmoothed, stretched about the canvas's centre.
QImage paintedTurn(WheelPainter& wheel, QSize size, double d, double sx, double sy, double angle) {
    QImage img = canvas(size);
    QPainter p(&img);
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.scale(sx, sy);
    p.translate(-d / 2, -d / 2);
    wheel.paintFace(p, QRectF(0, 0, d, d), angle, false);
    return img;
}

// The kinds of run a row of a turned face is made of.
enum class Run { Pixels, Blocks };

// A disc of radius 130 with a 200-pixel face, seen through a stage's tilt and turned: the view
// TurningDisc prepares, and the same disc drawn through the painter as the reference.
struct TiltedDisc {
    static constexpr double kRadius = 130, kFace = 200;
    const QColor fill{20, 30, 90};
    QPointF centre{200, 150};
    QRectF box;  // where the tilted disc lies

    static QTransform tilt(QPointF centre, double angle) {
        Projection::Chain chain(centre);
        chain.rotateZ(angle).tilt(0.0012, -1.1, 0.02);
        return planeTransform(chain.matrix());
    }
    TiltedDisc() {
        QPolygonF rim;
        for (int i = 0; i < 360; ++i)
            rim << centre + QPointF(std::cos(i * M_PI / 180), std::sin(i * M_PI / 180)) * kRadius;
        box =
            QRectF(tilt(centre, 0).map(rim).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    }
    TurningDisc::View view(double dpr) const {
        TurningDisc::View v;
        v.sizePx = (box.size() * dpr).toSize();
        v.dpr = dpr;
        v.radius = kRadius;
        v.faceDiameter = kFace;
        v.fill = fill;
        v.toDisc = [inverse = tilt(centre, 0).inverted(), c = centre, at = box.topLeft(),
                    dpr](QPointF px) { return inverse.map(at + px / dpr) - c; };
        return v;
    }
    QImage blank(double dpr) const {
        QImage img((box.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        return img;
    }
    QImage painted(const QPixmap& face, double angle, double dpr) const {
        QImage img = blank(dpr);
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.translate(-box.topLeft());
        p.setTransform(tilt(centre, angle), true);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(centre, kRadius, kRadius);
        p.drawPixmap(QRectF(centre - QPointF(kFace, kFace) / 2, QSizeF(kFace, kFace)), face,
                     face.rect());
        return img;
    }
};

// The mean difference per channel, alpha included, and the share of pixels that differ by more
// than 50 per channel on average.
std::pair<double, double> difference(const QImage& a, const QImage& b) {
    double sum = 0;
    int far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            sum += d / 4.0;
            far += d > 200 ? 1 : 0;
        }
    const double n = double(a.width()) * a.height();
    return {sum / n, far / n};
}

}  // namespace

class TestUiPaint : public QObject {
    Q_OBJECT
private slots:
    // The projective reduction of the 4x4 chain draws the same points as the full matrix.
    void planeTransformMatchesTheMatrix_data() {
        QTest::addColumn<QPointF>("point");
        QTest::newRow("origin") << QPointF(0, 0);
        QTest::newRow("centre") << QPointF(960, 540);
        QTest::newRow("far corner") << QPointF(1800, 100);
        QTest::newRow("near corner") << QPointF(100, 1000);
    }
    void planeTransformMatchesTheMatrix() {
        QFETCH(QPointF, point);
        const Projection p = tableView();
        const QVector3D full = p.matrix().map(QVector3D(float(point.x()), float(point.y()), 0));
        // QMatrix4x4::map divides by w as well.
        QVERIFY2(near(p.map(point), QPointF(full.x(), full.y()), 0.5),
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                .arg(p.map(point).x())
                                .arg(p.map(point).y())
                                .arg(full.x())
                                .arg(full.y())));
        // And a tap at the drawn point comes back to the point.
        const std::optional<QPointF> back = p.unmap(p.map(point));
        QVERIFY(back);
        QVERIFY(near(*back, point, 0.05));
    }

    // Perspective makes the far side smaller; a point beyond the horizon has no board point.
    void perspectiveAndHorizon() {
        Projection::Chain chain(QPointF(0, 0));
        chain.tilt(0.001, -1.0);  // tips the top away from the viewer
        const Projection p(chain.matrix());
        QVERIFY(p.localScale(QPointF(0, -300)) < p.localScale(QPointF(0, 300)));
        // Far beyond the horizon line the inverse would give a mirrored point; unmap says none.
        QVERIFY(!p.unmap(QPointF(0, -5000)).has_value());
        const Projection flat;
        QCOMPARE(flat.unmap(QPointF(3, 4)).value(), QPointF(3, 4));
        QCOMPARE(flat.localScale(QPointF(10, 10)), 1.0);
        // A chain that flattens the plane to a line cannot be inverted.
        QMatrix4x4 squash;
        squash(1, 1) = 0;
        QVERIFY(!Projection(squash).unmap(QPointF(1, 1)).has_value());
    }

    void layerCachePaintsOncePerSize() {
        LayerCache cache;
        int paints = 0;
        const auto paint = [&](QPainter& p, QSize s) {
            ++paints;
            p.fillRect(QRect(QPoint(), s), Qt::red);
        };
        const QImage& a = cache.get({40, 30}, 1.0, paint);
        QCOMPARE(a.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(a.pixelColor(5, 5), QColor(Qt::red));
        cache.get({40, 30}, 1.0, paint);
        QCOMPARE(paints, 1);
        const QImage& b = cache.get({40, 30}, 1.5, paint);  // a 150 % screen
        QCOMPARE(b.size(), QSize(60, 45));
        cache.get({50, 30}, 1.5, paint);
        cache.invalidate();
        cache.get({50, 30}, 1.5, paint);
        QCOMPARE(paints, 4);
    }

    // The exposed part of a picture, drawn a rectangle at a time, lands where drawing the whole
    // picture under the same clip would put it: at 1x and 2x, with the picture's top-left
    // moved, and nothing outside the region.
    void exposedPartOfAPictureLandsInPlace_data() {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("1x") << 1.0 << QPoint();
        QTest::newRow("2x") << 2.0 << QPoint();
        QTest::newRow("2x moved") << 2.0 << QPoint(7, 11);
    }
    void exposedPartOfAPictureLandsInPlace() {
        QFETCH(double, dpr);
        QFETCH(QPoint, at);
        const QSize logical(120, 90);
        QImage picture((QSizeF(logical) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x % 256, y % 256, 200, 255));
        picture.setDevicePixelRatio(dpr);
        const QRegion exposed = QRegion(10, 10, 100, 70) - QRegion(40, 30, 20, 20);
        const auto target = [&] {
            QImage t((QSizeF(140, 110) * dpr).toSize(), QImage::Format_RGB32);
            t.setDevicePixelRatio(dpr);
            t.fill(Qt::black);
            return t;
        };
        QImage expected = target(), drawn = target();
        {
            QPainter p(&expected);
            p.setClipRegion(exposed);
            p.drawImage(QPointF(at), picture);
        }
        {
            QPainter p(&drawn);
            paint::drawExposed(p, picture, exposed, at);
            QVERIFY(!p.hasClipping());  // the painter's clip is as it was
        }
        QCOMPARE(drawn, expected);
        QPixmap pixmapped = QPixmap::fromImage(target());
        {
            QPainter p(&pixmapped);
            paint::drawExposed(p, QPixmap::fromImage(picture), exposed, at);
        }
        QCOMPARE(pixmapped.toImage().convertToFormat(QImage::Format_RGB32), expected);
    }

    void coinPainterDrawsPictureOrPlainDisc() {
        QPixmap blue(64, 64);
        blue.fill(Qt::blue);
        CoinPainter coins;
        QImage img = canvas();
        QPainter p(&img);
        coins.paint(p, coinAt({50, 50}, 40, &blue));
        coins.paint(p, coinAt({150, 50}, 40, nullptr));
        coins.paint(p, coinAt({50, 150}, 0, &blue));
        p.end();
        QCOMPARE(img.pixelColor(50, 50), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(150, 50), CoinPainter::kPlainDisc);
        // Round: the corner of its box stays empty; nothing for a coin of no size.
        QCOMPARE(img.pixelColor(32, 32), QColor(Qt::black));
        QCOMPARE(img.pixelColor(50, 150), QColor(Qt::black));
        QCOMPARE(coins.paintedCount(), 2);
    }

    // A coin's amount stays inside its middle, however many digits the table's size gives it,
    // and reads on a white picture (its outline is dark).
    void coinAmountFitsItsMiddle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("textSize");
        // The sizes of the tables at 1280 wide: a spot's coin with two digits at 0.015 W, a
        // number's with four at 0.01 W, and a chip label larger than its chip.
        QTest::newRow("50 on a spot") << QStringLiteral("50") << 32.0 << 19.2;
        QTest::newRow("5000 on a number") << QStringLiteral("5000") << 38.4 << 12.8;
        QTest::newRow("label too large") << QStringLiteral("100") << 40.0 << 40.0;
    }
    void coinAmountFitsItsMiddle() {
        QFETCH(QString, text);
        QFETCH(double, diameter);
        QFETCH(double, textSize);
        QPixmap white(64, 64);
        white.fill(Qt::white);
        CoinPainter coins;
        CoinPainter::Coin c = coinAt({50, 50}, diameter, &white);
        c.text = text;
        c.textSize = textSize;
        c.textWeight = 600;
        QImage img = canvas({100, 100});
        QPainter p(&img);
        coins.paint(p, c);
        p.end();
        // Off white inside the coin: the text's ink and outline, all within the middle.
        const double room = diameter * CoinPainter::kTextRoom / 2 + 1;
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (std::hypot(x + 0.5 - 50, y + 0.5 - 50) > diameter / 2 - 1.5) continue;
                if (img.pixelColor(x, y).lightness() > 200) continue;
                ++dark;
                QVERIFY2(std::abs(x + 0.5 - 50) <= room,
                         qPrintable(QStringLiteral("ink at x=%1 is outside the middle").arg(x)));
            }
        QVERIFY2(dark > 10, "no readable amount");
    }

    // The ball is drawn at its rest point turned by minus its angle about the centre.
    void wheelBallPosition_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("expected");
        const QPointF rest(100, 20);  // straight above the centre (100, 100)
        QTest::newRow("rest") << 0.0 << rest;
        QTest::newRow("quarter: counter-clockwise to the left") << M_PI / 2 << QPointF(20, 100);
        QTest::newRow("half") << M_PI << QPointF(100, 180);
        QTest::newRow("five turns") << 10 * M_PI << rest;
    }
    void wheelBallPosition() {
        QFETCH(double, angle);
        QFETCH(QPointF, expected);
        const WheelPainter::Ball ball{QPointF(100, 20), 10, Qt::white};
        QVERIFY(
            near(WheelPainter::ballCentre(QRectF(0, 0, 200, 200), ball, angle), expected, 1e-6));
    }

    void wheelFaceIsCachedAndTurned() {
        // A face white on its upper half: turned half a turn it is white below.
        QPixmap face(100, 100);
        face.fill(Qt::black);
        {
            QPainter fp(&face);
            fp.fillRect(0, 0, 100, 50, Qt::white);
        }
        WheelPainter wheel(face);
        QImage img = canvas();
        QPainter p(&img);
        wheel.paintFace(p, QRectF(0, 0, 200, 200), 0);
        QCOMPARE(img.pixelColor(100, 20), QColor(Qt::white));
        wheel.paintFace(p, QRectF(0, 0, 200, 200), M_PI);
        p.end();
        QCOMPARE(img.pixelColor(100, 180), QColor(Qt::white));
        QCOMPARE(img.pixelColor(100, 20), QColor(Qt::black));
        QCOMPARE(wheel.faceBuilds(), 1);
    }

    // Written straight into an image, the turned face shows what the painter draws: at several
    // angles, stretched, sampled fully or in 2x2 blocks. A turn a little off shows the test
    // would see a wrong angle or direction.
    void turnedFaceMatchesThePaintedFace_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("coarse");
        QTest::addColumn<int>("diameter");
        for (double a : {0.0, 0.7, 2.0, 4.4}) {
            QTest::addRow("%.1f full", a) << a << false << 240;
            QTest::addRow("%.1f coarse", a) << a << true << 240;
        }
        // Wider than a strip of columns: a steeply turned face is turned strip by strip.
        for (double a : {1.3, 2.0, 4.4}) QTest::addRow("%.1f full, wide", a) << a << false << 720;
    }
    void turnedFaceMatchesThePaintedFace() {
        QFETCH(double, angle);
        QFETCH(bool, coarse);
        QFETCH(int, diameter);
        const double d = diameter, sx = 1.33, sy = 0.99;
        const QSize size(diameter * 11 / 8, diameter * 25 / 24);
        WheelPainter wheel(detailedFace(diameter));
        const QImage painted = paintedTurn(wheel, size, d, sx, sy, angle);
        QImage turned = canvas(size);
        WheelPainter::Turn t{QPointF(size.width() / 2.0, size.height() / 2.0), d, sx, sy, angle};
        t.sampling = coarse ? WheelPainter::Sampling::Coarse : WheelPainter::Sampling::Full;
        QVERIFY(wheel.turnInto(turned, t, QRegion(turned.rect())));
        const double share = differingShare(painted, turned);
        QVERIFY2(share < (coarse ? 0.07 : 0.015), qPrintable(QString::number(share)));
        const QImage off = paintedTurn(wheel, size, d, sx, sy, angle + 0.1);
        QVERIFY(differingShare(off, turned) > 2 * share + 0.05);
        // Outside the stretched circle nothing is touched.
        const int w = size.width() - 1, h = size.height() - 1;
        for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
            QCOMPARE(turned.pixelColor(corner), QColor(Qt::black));
        if (coarse) {
            // Each 2x2 block inside shows one sample.
            for (QPoint b : {QPoint(120, 80), QPoint(200, 150), QPoint(90, 130)})
                QCOMPARE(turned.pixel(b), turned.pixel(b + QPoint(1, 1)));
            // At the rim it is not: where an edge of the face crosses a 2x2 block there, the
            // block's pixels differ, as they do when the wheel turns slowly, and its edges do
            // not step in blocks while it turns fast.
            QImage sharp = canvas(size);
            t.sampling = WheelPainter::Sampling::Full;
            QVERIFY(wheel.turnInto(sharp, t, QRegion(sharp.rect())));
            const auto uniform = [](const QImage& img, QPoint b) {
                return img.pixel(b) == img.pixel(b + QPoint(1, 0)) &&
                       img.pixel(b) == img.pixel(b + QPoint(0, 1)) &&
                       img.pixel(b) == img.pixel(b + QPoint(1, 1));
            };
            int crossed = 0, stepped = 0;
            QSet<QPoint> seen;
            for (int i = 0; i < 720; ++i) {
                const double a = i * M_PI / 360, r = d / 2 - 4;
                const QPoint at(static_cast<int>(size.width() / 2.0 + r * sx * std::cos(a)) & ~1,
                                static_cast<int>(size.height() / 2.0 + r * sy * std::sin(a)) & ~1);
                if (uniform(sharp, at) || seen.contains(at)) continue;
                seen.insert(at);
                ++crossed;
                stepped += uniform(turned, at);
            }
            QVERIFY2(crossed >= 20, qPrintable(QString::number(crossed)));
            QVERIFY2(stepped < crossed / 5,
                     qPrintable(QStringLiteral("%1 of %2 blocks").arg(stepped).arg(crossed)));
        }
    }

    // Seen through a projection, the turned disc shows what the painter draws through the same
    // projection and turn: at any angle and device pixel ratio, its rim smoothed. A turn a
    // little off shows the test would see a wrong angle or direction.
    void seenDiscMatchesThePaintedDisc_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("dpr");
        for (double a : {0.0, 0.9, 2.5, 5.2}) QTest::addRow("%.1f", a) << a << 1.0;
        for (double a : {0.0, 2.5}) QTest::addRow("%.1f at 2x", a) << a << 2.0;
    }
    void seenDiscMatchesThePaintedDisc() {
        QFETCH(double, angle);
        QFETCH(double, dpr);
        const TiltedDisc tilted;
        const QPixmap face = detailedFace(240);
        TurningDisc disc(face);
        disc.setView(tilted.view(dpr));
        const QImage seen = disc.seenTurned(angle);
        QCOMPARE(seen.size(), (tilted.box.size() * dpr).toSize());
        QCOMPARE(seen.devicePixelRatio(), dpr);
        const auto [mean, far] = difference(seen, tilted.painted(face, angle, dpr));
        QVERIFY2(mean < 6 && far < 0.02, qPrintable(QStringLiteral("%1 %2").arg(mean).arg(far)));
        const auto [offMean, offFar] = difference(seen, tilted.painted(face, angle + 0.1, dpr));
        QVERIFY2(offFar > 2 * far + 0.02, qPrintable(QString::number(offFar)));
        // Off the disc nothing is drawn.
        QCOMPARE(qAlpha(seen.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(seen.pixel(seen.width() - 1, seen.height() - 1)), 0);
    }

    // Over an underlay the view's picture is opaque: the underlay with the disc over it. A turn
    // rewrites only the disc, a new underlay the whole picture, and either way the picture is
    // the one a fresh view shows; an underlay that does not hold the view is not used.
    void seenDiscOverAnUnderlay() {
        const TiltedDisc tilted;
        const QPixmap face = detailedFace(240);
        const QSize size = (tilted.box.size()).toSize();
        const QPoint at(7, 5);
        const auto underlay = [&](int phase) {
            QImage under(size + QSize(20, 12), QImage::Format_RGB32);
            under.fill(Qt::black);
            QPainter p(&under);
            for (int x = phase; x < under.width(); x += 20)
                p.fillRect(QRect(x, 0, 10, under.height()), QColor(40, 160, 90));
            return under;
        };
        const auto fresh = [&](double angle, const QImage& under) {
            TurningDisc disc(face);
            disc.setView(tilted.view(1));
            return disc.seenTurned(angle, &under, at, 1).copy();
        };
        TurningDisc disc(face);
        disc.setView(tilted.view(1));
        const QImage under = underlay(0);
        const QImage shown = disc.seenTurned(0.4, &under, at, 1).copy();
        QCOMPARE(shown.format(), QImage::Format_RGB32);
        // The translucent picture laid over the same pixels by the painter.
        QImage expected = under.copy(QRect(at, size)).convertToFormat(QImage::Format_RGB32);
        {
            TurningDisc alone(face);
            alone.setView(tilted.view(1));
            QPainter p(&expected);
            p.drawImage(0, 0, alone.seenTurned(0.4));
        }
        int off = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                off += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                       std::abs(qBlue(a) - qBlue(b)) > 2;
            }
        QCOMPARE(off, 0);

        // The same angle and underlay: nothing to write.
        const int frames = disc.seenFrames();
        disc.seenTurned(0.4, &under, at, 1);
        QCOMPARE(disc.seenFrames(), frames);
        // Turned on, and then over a new underlay: what a fresh view shows.
        const QImage turned = disc.seenTurned(1.7, &under, at, 1).copy();
        QCOMPARE(disc.seenFrames(), frames + 1);
        QVERIFY(turned != shown);
        QCOMPARE(turned, fresh(1.7, under));
        const QImage moved = underlay(10);
        QCOMPARE(disc.seenTurned(1.7, &moved, at, 2), fresh(1.7, moved));
        // An underlay that ends inside the view: the translucent picture instead.
        const QImage small = under.copy(0, 0, size.width(), size.height());
        QCOMPARE(disc.seenTurned(1.7, &small, at, 3).format(), QImage::Format_ARGB32_Premultiplied);
        // And back over one at the same angle, whatever its key: the opaque picture again.
        QCOMPARE(disc.seenTurned(1.7, &under, at, 0), fresh(1.7, under));
    }

    // The vector form of a row's turn writes exactly what the pixel-at-a-time form writes, over
    // an underlay or over the row itself, for runs shorter than, equal to and longer than its
    // eight lanes, with translucent pixels among the opaque ones, in every direction.
    // The same for a run of 2x2 blocks over two rows (lengths in pixels, even).
    // The same for a run of 2x2 blocks over two rows (lengths in pixels, even).
    void turnSpanMatchesThePixelAtATimeForm_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("stepX");
        QTest::addColumn<int>("stepY");
        QTest::addColumn<bool>("underlay");
        QTest::addColumn<int>("run");
        const std::pair<int, int> steps[] = {{49152, 0}, {-40000, 30000}, {12345, -45000}};
        const auto rows = [&](Run run, std::initializer_list<int> lengths) {
            const char* kinds[] = {"px", "px of blocks"};
            const int per = run == Run::Blocks ? 2 : 1;
            for (int length : lengths)
                for (const auto& [sx, sy] : steps)
                    for (bool underlay : {false, true})
                        QTest::addRow("%d %s, step %d,%d%s", length, kinds[int(run)], sx, sy,
                                      underlay ? ", under" : "")
                            << length << sx / per << sy / per << underlay << int(run);
        };
        rows(Run::Pixels, {0, 1, 7, 8, 9, 16, 23, 40});
        rows(Run::Blocks, {0, 2, 14, 16, 18, 32, 40});
    }
    void turnSpanMatchesThePixelAtATimeForm() {
        if (!turnSpanVectorised()) QSKIP("this processor has no vector form");
        QFETCH(int, length);
        QFETCH(int, stepX);
        QFETCH(int, stepY);
        QFETCH(bool, underlay);
        QFETCH(int, run);
        constexpr int kFace = 64;
        std::mt19937 rng(7);
        const auto pixel = [&rng] {
            // One in four translucent; premultiplied, so no channel exceeds the alpha.
            const quint32 a = rng() % 4 == 0 ? rng() % 255 : 255;
            const auto channel = [&] { return a == 0 ? 0u : quint32(rng() % (a + 1)); };
            return a << 24 | channel() << 16 | channel() << 8 | channel();
        };
        std::vector<quint32> face(kFace * kFace), below(128), scalar(128), vector;
        for (quint32& p : face) p = pixel();
        for (quint32& p : below) p = 0xFF000000u | (rng() & 0xFFFFFFu);
        for (quint32& p : scalar) p = 0xFF000000u | (rng() & 0xFFFFFFu);
        vector = scalar;
        // From the face's middle: forty steps of under three quarters of a pixel stay inside.
        // Blocks start on an even pixel; their second row lies further on in the same vector.
        TurnSpan span{};
        span.below = underlay ? below.data() + 2 : nullptr;
        span.ox = 5;
        span.x0 = Run(run) == Run::Blocks ? 4 : 3;
        span.x1 = span.x0 + length;
        span.fx = span.fy = (kFace / 2) << 16;
        span.stepX = stepX;
        span.stepY = stepY;
        span.face = face.data();
        span.faceStride = kFace;
        const quint32* below2 = underlay ? below.data() + 64 : nullptr;
        const auto turn = [&](std::vector<quint32>& row, bool vectorised) {
            span.out = row.data();
            if (Run(run) == Run::Blocks)
                (vectorised ? turnBlocks : turnBlocksScalar)(span, row.data() + 64, below2);
            else
                (vectorised ? turnSpan : turnSpanScalar)(span);
        };
        turn(scalar, false);
        turn(vector, true);
        QCOMPARE(vector, scalar);
    }

    // The opaque part of a picture: one rectangle of fully opaque pixels only, in logical
    // coordinates, holding most of them; nothing for a translucent picture, all of a picture
    // without alpha.
    void opaqueRegionOfAPicture_data() {
        QTest::addColumn<int>("kind");  // 0 rounded, 1 translucent, 2 no alpha
        QTest::addColumn<double>("dpr");
        for (double dpr : {1.0, 1.5, 2.0}) {
            QTest::addRow("rounded at %.1f", dpr) << 0 << dpr;
            QTest::addRow("translucent at %.1f", dpr) << 1 << dpr;
            QTest::addRow("no alpha at %.1f", dpr) << 2 << dpr;
        }
    }
    void opaqueRegionOfAPicture() {
        QFETCH(int, kind);
        QFETCH(double, dpr);
        const QSize logical(120, 50);
        QImage img(QSizeF(QSizeF(logical) * dpr).toSize(),
                   kind == 2 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(kind == 1 ? QColor(200, 0, 0, 200) : QColor(Qt::transparent));
        if (kind != 1) {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 90, 200));
            p.drawRoundedRect(QRectF(5, 4, 100, 40), 12, 12);
        }
        const QRegion area = paint::opaqueRegion(img);
        // No bands to look in claim nothing opaque.
        QVERIFY(paint::opaqueRegion(img, 0).isEmpty());
        if (kind == 1) {
            QVERIFY(area.isEmpty());
            return;
        }
        if (kind == 2) {
            QCOMPARE(area, QRegion(QRect(QPoint(0, 0), logical)));
            return;
        }
        // Every device pixel under the region is opaque; the region holds most of the shape.
        int inside = 0;
        for (const QRect& r : area)
            for (int y = static_cast<int>(r.top() * dpr); y < (r.bottom() + 1) * dpr; ++y)
                for (int x = static_cast<int>(r.left() * dpr); x < (r.right() + 1) * dpr; ++x) {
                    QVERIFY2(qAlpha(img.pixel(x, y)) == 255,
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++inside;
                }
        QVERIFY2(inside > 0.6 * 100 * 40 * dpr * dpr, qPrintable(QString::number(inside)));
        QCOMPARE(area.rectCount(), 1);
    }

    // Only the pixels of the clip are written; translucent face pixels are blended over what
    // was there; an image of another format is refused untouched.
    void turnedFaceKeepsToItsClipAndBlends() {
        QPixmap face(100, 100);
        face.fill(QColor(255, 0, 0, 128));
        WheelPainter wheel(face);
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const WheelPainter::Turn t{QPointF(100, 100), 200, 1, 1, 0.3};
        QVERIFY(wheel.turnInto(img, t, QRegion(0, 0, 100, 200)));
        const QColor blended = img.pixelColor(60, 100);
        QVERIFY(std::abs(blended.red() - 128) <= 2 && std::abs(blended.blue() - 127) <= 2);
        QCOMPARE(img.pixelColor(140, 100), QColor(Qt::blue));
        QImage other(200, 200, QImage::Format_RGB888);
        other.fill(Qt::blue);
        QVERIFY(!wheel.turnInto(other, t, QRegion(other.rect())));
        QCOMPARE(other.pixelColor(100, 100), QColor(Qt::blue));
    }

    // Over an underlay, every pixel of the clip inside it comes out as if the underlay had
    // been painted first and the face turned over it (translucent pixels blended over the
    // underlay, not over what the target held); pixels beyond the underlay stay untouched.
    void turnedFaceOverAnUnderlayNeedsNothingBelow_data() {
        QTest::addColumn<bool>("coarse");
        QTest::newRow("full") << false;
        QTest::newRow("coarse") << true;
    }
    void turnedFaceOverAnUnderlayNeedsNothingBelow() {
        QFETCH(bool, coarse);
        QPixmap face = detailedFace();
        {
            QPainter fp(&face);
            fp.setCompositionMode(QPainter::CompositionMode_Source);
            fp.fillRect(QRect(20, 110, 200, 20), QColor(0, 255, 0, 100));
        }
        WheelPainter wheel(face);
        const QSize size(330, 250);
        QImage under(280, 215, QImage::Format_RGB32);
        for (int y = 0; y < under.height(); ++y)
            for (int x = 0; x < under.width(); ++x) under.setPixel(x, y, qRgb(x % 256, y, 90));
        const QPoint origin(30, 20);
        WheelPainter::Turn t{QPointF(165, 125), 240, 1.33, 0.99, 0.7};
        t.sampling = coarse ? WheelPainter::Sampling::Coarse : WheelPainter::Sampling::Full;
        const QRegion clip = QRegion(0, 0, 330, 250) - QRegion(150, 100, 40, 30);
        const QColor stale(Qt::magenta);

        QImage expected(size, QImage::Format_RGB32);
        expected.fill(stale);
        {
            QPainter ep(&expected);
            ep.setClipRegion(clip);
            ep.drawImage(origin, under);
        }
        QVERIFY(wheel.turnInto(expected, t, clip));
        QImage turned(size, QImage::Format_RGB32);
        turned.fill(stale);
        t.under = &under;
        t.underOrigin = origin;
        QVERIFY(wheel.turnInto(turned, t, clip));
        const QRect inside(origin, under.size());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QPoint at(x, y);
                const QRgb want =
                    inside.contains(at) && clip.contains(at) ? expected.pixel(at) : stale.rgb();
                if (turned.pixel(at) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        // Without a face (none loaded, or too small to draw) the underlay alone goes in.
        turned.fill(stale);
        QVERIFY(WheelPainter().turnInto(turned, t, clip));
        QCOMPARE(turned.pixel(origin + QPoint(100, 90)), under.pixel(100, 90));
        QCOMPARE(turned.pixel(origin + QPoint(130, 90)), stale.rgb());  // outside the clip
        QCOMPARE(turned.pixel(5, 5), stale.rgb());                      // outside the underlay
    }

    void diamondAndTemplePaths() {
        const QRectF box(0, 0, 100, 60);
        const QPainterPath d = DiamondPainter::path(box);
        QVERIFY(d.contains(QPointF(50, 30)));
        QVERIFY(!d.contains(QPointF(5, 5)));
        const QPainterPath t = TemplePainter::path(QRectF(0, 0, 60, 300));
        // The bottom-left corner is square, the bottom-right is cut away.
        QVERIFY(t.contains(QPointF(2, 298)));
        QVERIFY(!t.contains(QPointF(58, 298)));
        QVERIFY(t.contains(QPointF(30, 150)));
        // The temple is only outlined.
        QImage img = canvas(QSize(60, 300));
        QPainter p(&img);
        TemplePainter{8}.paint(p, QRectF(0, 0, 60, 300));
        p.end();
        QCOMPARE(img.pixelColor(30, 150), QColor(Qt::black));
        QCOMPARE(img.pixelColor(1, 200), QColor(Qt::white));
    }

    // Fractions outside 0..1 are refused with the exact text, and nothing changes.
    void ringRefusesFractionsOutsideZeroToOne_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("error");
        const QString head = "Percent value must be a double between 0.0 and 1.0, but it's ";
        QTest::newRow("0") << 0.0 << QString();
        QTest::newRow("1") << 1.0 << QString();
        QTest::newRow("45 of 40") << 1.125 << head + "1.125";
        QTest::newRow("2") << 2.0 << head + "2.0";
        QTest::newRow("negative") << -0.025 << head + "-0.025";
    }
    void ringRefusesFractionsOutsideZeroToOne() {
        QFETCH(double, fraction);
        QFETCH(QString, error);
        CircularPercentIndicator ring(Qt::green, 10, 0.5, 20);
        if (!error.isEmpty()) QTest::ignoreMessage(QtWarningMsg, qPrintable('"' + error + '"'));
        QCOMPARE(ring.setPercent(fraction), error.isEmpty());
        QCOMPARE(ring.lastError(), error);
        QCOMPARE(ring.percent(), error.isEmpty() ? fraction : 0.5);
        QCOMPARE(CircularPercentIndicator::refusalText(fraction), error);
    }

    // Fraction 1 fills the disc, 0 draws nothing; a quarter runs counter-clockwise from the top.
    void ringPaintsFromTheTopCounterClockwise() {
        const auto draw = [](double fraction) {
            QImage img = canvas(QSize(100, 100));
            QPainter p(&img);
            // As the timer ring is used: the line as wide as the radius, so a pie slice.
            PercentRingPainter{Qt::green, 48}.paint(p, QRectF(0, 0, 100, 100), 50, fraction);
            return img;
        };
        const QImage full = draw(1.0);
        for (QPoint pt : {QPoint(50, 10), QPoint(10, 50), QPoint(90, 50), QPoint(50, 90)})
            QCOMPARE(full.pixelColor(pt), QColor(Qt::green));
        const QImage none = draw(0.0);
        QCOMPARE(none.pixelColor(50, 10), QColor(Qt::black));
        const QImage quarter = draw(0.25);
        QCOMPARE(quarter.pixelColor(30, 30), QColor(Qt::green));  // upper left
        QCOMPARE(quarter.pixelColor(70, 30), QColor(Qt::black));  // upper right
        QCOMPARE(quarter.pixelColor(30, 70), QColor(Qt::black));
    }

    void animationScale() {
        anim::setScale(0);
        QCOMPARE(anim::scaledMs(2000), 0);
        anim::setScale(-3);
        QCOMPARE(anim::scale(), 0.0);
        anim::setScale(0.5);
        QCOMPARE(anim::scaledMs(2000), 1000);
        anim::setScale(1);
    }
};

QTEST_MAIN(TestUiPaint)
#include "test_ui_paint.moc"
