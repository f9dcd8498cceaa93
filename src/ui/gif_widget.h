#pragma once

#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <vector>

namespace kavra {

// An animated application picture (a GIF under "assets/") stretched over the widget. The animation
// runs only while the widget is visible, so GIFs on covered or closed pages cost no CPU. A
// missing or undecodable file draws nothing.
//
// The frames are decoded once, at the size they are drawn, whenever that size changes; playing
// then only swaps pictures, and each step repaints just the parts of the picture that changed
// (a grid of small tiles, so two small moving things far apart do not repaint all between
// them), so the widgets under a large animation are not all repainted at its frame rate.
class GifWidget : public QWidget {
    Q_OBJECT
public:
    explicit GifWidget(const QString& assetPath, QWidget* parent = nullptr);
    ~GifWidget() override;

    const QString& asset() const { return asset_; }
    bool isValid() const { return frameCount_ > 0; }
    bool isPlaying() const { return playing_; }
    int frameCount() const { return frameCount_; }
    int currentFrame() const { return current_; }
    // The part of the widget the step to frame `index` repaints (for tests).
    QRegion changedRegion(int index) const;
    // The part of the widget where frame `index` draws anything (for tests).
    QRegion inkedRegion(int index) const;
    // Where every frame paints only fully opaque pixels, in whole tiles, in the widget's own
    // coordinates: what lies under it cannot be seen while the animation is shown.
    const QRegion& opaqueArea() const { return opaque_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    struct Frame {
        QPixmap picture;
        int delayMs = 100;
        QRegion changed;  // in widget coordinates: what differs from the frame before
        QRegion inked;    // in widget coordinates: where the frame is not fully transparent
    };
    void decode();
    void step();
    void play();
    void stop();
    void onBeat();

    QString asset_;
    QString file_;
    int frameCount_ = 0;
    int loops_ = -1;  // as the file says: -1 forever, otherwise the repeats after the first run
    int loopsLeft_ = -1;
    int current_ = 0;
    QSize decodedFor_;
    std::vector<Frame> frames_;
    QRegion opaque_;
    // Steps go on the frame beat: a frame is shown at the first beat at or after its time, and
    // the next one is timed from when it was due, so the animation keeps its own pace.
    bool playing_ = false;
    qint64 dueMs_ = 0;
};

}  // namespace kavra
