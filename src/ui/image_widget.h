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
    void setCornerRadius(double r) {
        radius_ = r;
        update();
    }
    bool hasPicture() const { return !pixmap_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Where the picture lies in the widget for its fit.
    QRectF pictureRect() const;

    QString asset_;
    QPixmap pixmap_;
    // The picture scaled once to the size it is shown at, so a repaint is a plain copy instead
    // of a filtered resample of the whole source picture.
    QPixmap scaled_;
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
