#include "ui/paint/coin_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kavra::paint {

const QImage& CoinPainter::scaled(const QPixmap& picture, int sizePx) {
    const quint64 key =
        (static_cast<quint64>(picture.cacheKey()) << 16) ^ static_cast<quint64>(sizePx & 0xFFFF);
    auto it = cache_.find(key);
    if (it != cache_.end()) return *it;
    // A round cut of the picture, premultiplied for a cheap blit.
    QImage img(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, sizePx, sizePx));
    p.setClipPath(disc);
    p.drawPixmap(QRect(0, 0, sizePx, sizePx), picture);
    p.end();
    if (cache_.size() > 256) cache_.clear();  // sizes change only on resize
    return *cache_.insert(key, img);
}

void CoinPainter::paint(QPainter& p, const Coin& coin) {
    if (!(coin.diameter > 0)) return;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QRectF box(coin.centre.x() - coin.diameter / 2, coin.centre.y() - coin.diameter / 2,
                     coin.diameter, coin.diameter);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (coin.picture && !coin.picture->isNull()) {
        const int px = std::max(1, static_cast<int>(std::lround(coin.diameter * dpr)));
        p.drawImage(box, scaled(*coin.picture, px));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kPlainDisc);
        p.drawEllipse(box);
    }
    if (coin.textSize > 0 && !coin.text.isEmpty()) {
        QFont f = coin.family.isEmpty() ? QFont() : QFont(coin.family);
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(coin.textSize))));
        f.setWeight(static_cast<QFont::Weight>(coin.textWeight));
        p.setFont(f);
        p.setPen(coin.textColour);
        p.drawText(box, Qt::AlignCenter, coin.text);
    }
    p.restore();
    ++painted_;
}

}  // namespace kavra::paint
