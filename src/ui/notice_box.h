#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace kavra {

// The boxes that notices are drawn in. They take no input: taps go through to the screen.
class TextNoticeBox final : public QWidget {
    Q_OBJECT
public:
    TextNoticeBox(QString text, QColor backdrop, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    // The size it takes with its lines wrapped to fit a width.
    QSize sizeFor(int maxWidth) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QColor backdrop_;
};

class ImageNoticeBox final : public QWidget {
    Q_OBJECT
public:
    ImageNoticeBox(QString assetPath, QWidget* parent = nullptr);
    const QString& asset() const { return asset_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString asset_;
    QPixmap pixmap_;
};

}  // namespace kavra
