#pragma once

#include <QWidget>

class QMovie;

namespace kavra {

// An animated application picture (a GIF under "assets/") stretched over the widget. The animation
// runs only while the widget is visible, so GIFs on covered or closed pages cost no CPU. A
// missing or undecodable file draws nothing.
class GifWidget : public QWidget {
    Q_OBJECT
public:
    explicit GifWidget(const QString& assetPath, QWidget* parent = nullptr);
    ~GifWidget() override;

    const QString& asset() const { return asset_; }
    bool isValid() const;
    bool isPlaying() const;
    int frameCount() const;
    int currentFrame() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void applyScale();

    QString asset_;
    QMovie* movie_ = nullptr;
};

}  // namespace kavra
