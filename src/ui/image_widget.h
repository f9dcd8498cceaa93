#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

namespace kavra {

// Loads an application picture ("assets/...") once per path; a missing or undecodable file
// gives a null pixmap, which the widgets below draw as nothing.
QPixmap loadAssetPixmap(const QString& assetPath);

// A picture stretched (or cropped to cover) over the widget.
class ImageWidget : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Fill, Cover, Contain };
    explicit ImageWidget(const QString& assetPath, QWidget* parent = nullptr, Fit fit = Fit::Fill);

    void setAsset(const QString& assetPath);
    const QString& asset() const { return asset_; }
    void setCornerRadius(double r);
    bool hasPicture() const { return !pixmap_.isNull(); }
    // Where the widget paints only fully opaque pixels, in its own coordinates (see
    // paint::opaqueRegion); worked out once for each picture it draws.
    QRegion opaqueArea();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // The picture as it is drawn (scaled, fitted, corners cut) at the widget's device size:
    // made once per size, so a repaint, for example under an animation on top, is one blit.
    const QPixmap& drawn();

    QString asset_;
    QPixmap pixmap_;
    QPixmap drawn_;
    QRegion opaque_;
    qint64 opaqueOf_ = 0;  // the cache key of the drawn picture opaque_ belongs to
    Fit fit_;
    double radius_ = 0;
};

// A picture that runs an action when it is clicked (pressed and released inside).
class ImageButton : public ImageWidget {
    Q_OBJECT
public:
    ImageButton(const QString& assetPath, std::function<void()> onTap, QWidget* parent = nullptr);

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> onTap_;
    bool pressed_ = false;
};

}  // namespace kavra
