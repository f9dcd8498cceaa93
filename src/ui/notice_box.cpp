/*
 * Measures and paints two kinds of notice: wrapped white text on a rounded backdrop, and a picture
 * with rounded corners. The text box is measured and painted with the same font and padding, so a
 * box given the size from sizeHint() or sizeFor() wraps its text as measured. Change the font or
 * padding only through the shared constants and noticeFont().
 */
#include "ui/notice_box.h"

#include "ui/image_widget.h"
#include "ui/shown_text.h"
#include "ui/text_widget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace kavra {

namespace {
constexpr int kPadX = 15;
constexpr int kPadY = 5;
constexpr double kTextRadius = 24;
constexpr double kImageRadius = 10;
constexpr double kTextSize = 16;

QFont noticeFont() {
    TextStyle s;
    s.size = kTextSize;
    return s.font();
}
}  // namespace

TextNoticeBox::TextNoticeBox(QString text, QColor backdrop, QWidget* parent)
    : QWidget(parent), text_(shownText(text)), backdrop_(backdrop) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize TextNoticeBox::sizeHint() const {
    const QFontMetrics fm(noticeFont());
    // Lines wrap at 1200 pixels here. The height is never less than one line, so an empty text
    // still gives a box of normal height.
    const QRect r = fm.boundingRect(QRect(0, 0, 1200, 2000), Qt::TextWordWrap, text_);
    return QSize(r.width() + 2 * kPadX, std::max(r.height(), fm.height()) + 2 * kPadY);
}

QSize TextNoticeBox::sizeFor(int maxWidth) const {
    const QFontMetrics fm(noticeFont());
    // For a maxWidth of 300 the text gets 300 - 2 * 15 = 270; if its longest line takes 200, the
    // box is 230 wide. The lower limit of one line height keeps the wrapping width positive for
    // tiny values.
    const int inner = std::max(fm.height(), maxWidth - 2 * kPadX);
    const QRect r = fm.boundingRect(QRect(0, 0, inner, 2000), Qt::TextWordWrap, text_);
    return QSize(std::min(inner, r.width()) + 2 * kPadX,
                 std::max(r.height(), fm.height()) + 2 * kPadY);
}

void TextNoticeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(backdrop_);
    p.drawRoundedRect(QRectF(rect()), kTextRadius, kTextRadius);
    p.setPen(Qt::white);
    p.setFont(noticeFont());
    p.drawText(rect().adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignCenter | Qt::TextWordWrap,
               text_);
}

// The picture is loaded from asset_, not from the moved parameter, which relies on asset_ being
// declared before pixmap_.
ImageNoticeBox::ImageNoticeBox(QString assetPath, QWidget* parent)
    : QWidget(parent), asset_(std::move(assetPath)), pixmap_(loadAssetPixmap(asset_)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageNoticeBox::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kImageRadius, kImageRadius);
    p.setClipPath(clip);
    p.drawPixmap(rect(), pixmap_);
}

}  // namespace kavra
