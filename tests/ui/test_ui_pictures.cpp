// The picture widgets draw from pictures made once per size: a cached picture must follow the
// widget's size, a partial repaint must draw exactly what a full one draws there, and an
// animation must repaint only the part of itself that changes from one frame to the next.
#include "ui/gif_widget.h"
#include "ui/image_widget.h"

#include "platform/asset_locator.h"

#include <QImage>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

using namespace kavra;

namespace {

constexpr const char* kPicture = "assets/zoz_erozid/left.png";
constexpr const char* kAnimation = "assets/vdo/main.gif";
// Mostly clear: two chests at the sides of a wide strip.
constexpr const char* kSparseAnimation = "assets/treasure_box_fun.gif";

QImage rendered(QWidget& w, const QRegion& region = {}) {
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // The widget alone, without the window background a top-level widget would get.
    // The region lands where it lies in the widget.
    const QRegion source = region.isEmpty() ? QRegion(w.rect()) : region;
    w.render(&img, source.boundingRect().topLeft(), source, QWidget::DrawChildren);
    return img;
}

// What the widget should show: the picture scaled into its rectangle, corners cut.
QImage expected(const QString& asset, QSize size, double radius) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    if (radius > 0) p.setClipPath(clip);
    const QPixmap pm = loadAssetPixmap(asset);
    p.drawPixmap(QRectF(QPointF(0, 0), QSizeF(size)), pm, QRectF(pm.rect()));
    return img;
}

// The rectangles of the paint events a widget receives.
struct PaintRegions : QObject {
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) regions << static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

}  // namespace

class TestUiPictures : public QObject {
    Q_OBJECT
private slots:
    // A resize or a new corner radius draws the picture anew at the new size, never a stale copy.
    void pictureFollowsSizeAndCorners() {
        ImageWidget w(QString::fromLatin1(kPicture));
        QVERIFY(w.hasPicture());
        w.resize(120, 40);
        QCOMPARE(rendered(w), expected(kPicture, {120, 40}, 0));
        w.resize(200, 90);
        QCOMPARE(rendered(w), expected(kPicture, {200, 90}, 0));
        w.setCornerRadius(20);
        QCOMPARE(rendered(w), expected(kPicture, {200, 90}, 20));
    }

    // A repaint of part of the widget draws there what a full repaint draws.
    void partialRepaintMatchesFullRepaint() {
        ImageWidget w(QString::fromLatin1(kPicture));
        w.resize(200, 90);
        w.setCornerRadius(12);
        const QRect part(37, 11, 61, 50);
        const QImage full = rendered(w);
        const QImage partial = rendered(w, part);
        QCOMPARE(partial.copy(part), full.copy(part));
        QCOMPARE(partial.pixel(5, 80), 0u);  // nothing drawn outside the part
    }

    // Each step of an animation repaints only the part of its picture that changed, and the
    // animation stops while the widget is hidden.
    void animationRepaintsOnlyWhatChanges() {
        QWidget window;
        window.resize(400, 400);
        auto* gif = new GifWidget(QString::fromLatin1(kAnimation), &window);
        gif->setGeometry(50, 50, 200, 200);
        QVERIFY(gif->isValid());
        QVERIFY(gif->frameCount() > 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(gif->isPlaying());

        bool smallerThanAll = false;
        for (int i = 0; i < gif->frameCount(); ++i) {
            const QRegion changed = gif->changedRegion(i);
            QVERIFY((changed - gif->rect()).isEmpty());
            qint64 area = 0;
            for (const QRect& r : changed) area += qint64(r.width()) * r.height();
            smallerThanAll = smallerThanAll || area < gif->width() * gif->height() / 2;
        }
        QVERIFY(smallerThanAll);  // the picture's frames change in part only

        PaintRegions paints;
        gif->installEventFilter(&paints);
        const int start = gif->currentFrame();
        QTRY_VERIFY(gif->currentFrame() != start);
        QTRY_VERIFY(!paints.regions.isEmpty());
        for (const QRegion& r : paints.regions) {
            bool withinAStep = false;
            for (int i = 0; i < gif->frameCount(); ++i)
                withinAStep = withinAStep || (r - gif->changedRegion(i)).isEmpty();
            QVERIFY2(withinAStep, "a step repainted more than its frame changed");
        }

        gif->hide();
        QVERIFY(!gif->isPlaying());
        gif->show();
        QVERIFY(gif->isPlaying());
    }

    // An animation draws only where its frame has ink, and that leaves none of the frame out:
    // what it shows is the file's frame, decoded at the widget's size.
    void animationDrawsOnlyItsInk() {
        for (const char* asset : {kSparseAnimation, kAnimation}) {
            QWidget window;
            window.resize(600, 300);
            auto* gif = new GifWidget(QString::fromLatin1(asset), &window);
            gif->setGeometry(10, 10, 480, 160);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            gif->hide();  // holds the frame still
            const int shown = gif->currentFrame();
            QImageReader reader(assets::resolve(QString::fromLatin1(asset)));
            reader.setScaledSize(gif->size());
            QImage frame;
            for (int i = 0; i <= shown; ++i) frame = reader.read();
            QVERIFY(!frame.isNull());
            QCOMPARE(rendered(*gif), frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            qint64 area = 0;
            for (const QRect& r : gif->inkedRegion(shown)) area += qint64(r.width()) * r.height();
            if (asset == kSparseAnimation) QVERIFY(area < gif->width() * gif->height() / 2);
        }
    }

    // A file that is not there plays nothing and draws nothing.
    void missingAnimationDrawsNothing() {
        GifWidget gif(QStringLiteral("assets/no_such_animation.gif"));
        gif.resize(50, 50);
        gif.show();
        QVERIFY(!gif.isValid());
        QVERIFY(!gif.isPlaying());
        QCOMPARE(rendered(gif).pixel(25, 25), 0u);
    }
};

QTEST_MAIN(TestUiPictures)
#include "test_ui_pictures.moc"
