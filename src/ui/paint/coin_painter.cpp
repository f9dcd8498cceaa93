/*
 * Paints coins as ready-made round sprites, each a clipped picture or a plain disc with an
 * optional outlined amount on it. paint() works out the sprite's size in device pixels, and
 * sprite() finds it in the cache or renders it there, so equal coins share one image. Anything new
 * that changes a coin's look must also go into the cache key, or old sprites will be shown for it.
 */
#include "ui/paint/coin_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kavra::paint {

const QImage& CoinPainter::sprite(const Coin& coin, int sizePx, double dpr) {
    const bool hasPicture = coin.picture && !coin.picture->isNull();
    // The text size is keyed in quarters of a device pixel: 12 at a ratio of 1.5 gives 72, and
    // 12.1 gives 73. A changed picture has a new cacheKey() and so gets a new sprite.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(hasPicture ? coin.picture->cacheKey() : 0)
                            .arg(sizePx)
                            .arg(coin.text)
                            .arg(std::lround(coin.textSize * dpr * 4))
                            .arg(coin.textWeight)
                            .arg(coin.textColour.rgba())
                            .arg(coin.family)
                            .arg(dpr);
    auto it = cache_.find(key);
    if (it != cache_.end()) return *it;
    QImage img(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                     QPainter::TextAntialiasing);
    const QRectF box(0, 0, sizePx, sizePx);
    if (hasPicture) {
        QPainterPath disc;
        disc.addEllipse(box);
        p.setClipPath(disc);
        p.drawPixmap(box, *coin.picture, QRectF(coin.picture->rect()));
        p.setClipping(false);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kPlainDisc);
        p.drawEllipse(box);
    }
    if (coin.textSize > 0 && !coin.text.isEmpty()) {
        QFont f = coin.family.isEmpty() ? QFont() : QFont(coin.family);
        f.setWeight(static_cast<QFont::Weight>(coin.textWeight));
        // Shrunk to fit the coin's middle, so that "50" stays inside the small coins on the
        // lines; outlined in dark, so that white digits read on a chip's white stripes.
        double px = coin.textSize * dpr;
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
        const double room = sizePx * kTextRoom;
        const double wide = QFontMetricsF(f).horizontalAdvance(coin.text);
        // With 20 pixels of room and a text 30 wide, a size of 15 shrinks to 10. Rounding down
        // here keeps the text from growing past the room again.
        if (wide > room) {
            px *= room / wide;
            f.setPixelSize(std::max(1, static_cast<int>(std::floor(px))));
        }
        const QFontMetricsF m(f);
        QPainterPath text;
        // The path starts at the baseline: with the centre at 20, ascent 12 and descent 4 it lies
        // at 24, so the line spans 12 to 28, evenly around the centre.
        text.addText(box.center().x() - m.horizontalAdvance(coin.text) / 2,
                     box.center().y() + (m.ascent() - m.descent()) / 2, f, coin.text);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 200), std::max(1.0, px * 0.16), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        // The fill comes after the outline and covers its inner half, so the digits keep their
        // full thickness.
        p.drawPath(text);
        p.fillPath(text, coin.textColour);
    }
    p.end();
    // Sizes and amounts change only on resize or with the bets; keep the cache bounded.
    if (cache_.size() > 512) cache_.clear();
    return *cache_.insert(key, img);
}

void CoinPainter::paint(QPainter& p, const Coin& coin) {
    // Written this way round so that a NaN diameter is refused as well as zero and negative ones.
    if (!(coin.diameter > 0)) return;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QRectF box(coin.centre.x() - coin.diameter / 2, coin.centre.y() - coin.diameter / 2,
                     coin.diameter, coin.diameter);
    const int px = std::max(1, static_cast<int>(std::lround(coin.diameter * dpr)));
    p.drawImage(box, sprite(coin, px, dpr));
    ++painted_;
}

}  // namespace kavra::paint
