#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QString>

class QPainter;

namespace kavra::paint {

// A round coin: its picture scaled to a disc (or a plain disc when there is none) and a text
// over it. Scaled pictures are kept per picture and size, so a frame with thirty coins scales
// nothing.
class CoinPainter {
public:
    struct Coin {
        QPointF centre;
        double diameter = 0;
        const QPixmap* picture = nullptr;  // null or empty: a plain disc
        QString text;
        double textSize = 0;  // pixels; 0 draws no text
        int textWeight = 600;
        QColor textColour = Qt::white;
        QString family;  // empty: the application font
    };

    void paint(QPainter& p, const Coin& coin);
    int paintedCount() const { return painted_; }
    void resetCount() { painted_ = 0; }

    static inline const QColor kPlainDisc{0xFF, 0xC1, 0x07};
    // The share of the coin's width its amount may take: the middle inside the edge spots.
    static constexpr double kTextRoom = 0.66;

private:
    // The whole coin (disc and text) rendered once per look and size, then only blitted.
    const QImage& sprite(const Coin& coin, int sizePx, double dpr);

    QHash<QString, QImage> cache_;
    int painted_ = 0;
};

}  // namespace kavra::paint
