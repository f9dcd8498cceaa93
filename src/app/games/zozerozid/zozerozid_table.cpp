/*
 * Draws and handles three widgets of the table: a number cell with its bet, a tilted tray of chips
 * and the row of last results. They keep no game state beyond what the screen sets. A setter that
 * sees a new value stores it, drops the cached picture and asks for a repaint; the next paint
 * draws the picture again through paintLook(), and later paints reuse it. A new setter has to do
 * the same, or the old picture stays on the screen.
 */
#include "app/games/zozerozid/zozerozid_table.h"

#include "app/games/zozerozid/zozerozid_rules.h"
#include "ui/gif_widget.h"
#include "ui/image_widget.h"
#include "ui/text_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kavra {

namespace {

// Draws the text twice, first one pixel right and down in the shadow's colour, then in place over
// it. A transparent shadow leaves just the text. The painter's font and pen stay changed
// afterwards.
void drawOutlinedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                      const QColor& colour, const QColor& shadow) {
    p.setFont(font);
    p.setPen(shadow);
    p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

QFont fontOf(const QString& family, double px, int weight = 400) {
    TextStyle s;
    s.family = family;
    s.size = px;
    s.weight = weight;
    return s.font();
}

}  // namespace

// --- number cell -------------------------------------------------------------------------------

ZozNumberCell::ZozNumberCell(int number, QWidget* parent)
    : Tappable<QWidget>(parent),
      number_(number),
      amountBox_(loadAssetPixmap(QStringLiteral("assets/zoz_erozid/circle_button2.png"))),
      green_(loadAssetPixmap(QStringLiteral("assets/zoz_erozid/green.png"))),
      orange_(loadAssetPixmap(QStringLiteral("assets/zoz_erozid/orange.png"))),
      highlight_(new GifWidget(QStringLiteral("assets/gif_green_orange.gif"), this)) {
    // The highlight lies over the whole tile and would take the taps meant for the cell. With this
    // attribute they reach the cell below.
    highlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new TextWidget(QString::number(number), TextStyle{}, highlight_);
    label->setObjectName(QStringLiteral("highlightNumber"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    highlight_->hide();
}

// The upper 36 % of the cell, twice as wide as high but never wider than the cell: a cell of 100
// by 100 gives a box of 72 by 36, starting at x 14.
QRect ZozNumberCell::amountRect() const {
    const int h = height() * 36 / 100;
    const int w = std::min(width(), h * 2);
    return QRect((width() - w) / 2, 0, w, h);
}

// Starts at 40 % of the height, which leaves a small gap under the amount. The height is what
// remains, so pixels lost in the division go to the tile: for 99 the top is 39 and the tile is 60
// high.
QRect ZozNumberCell::tileRect() const {
    const int top = height() * 40 / 100;
    return QRect(0, top, width(), height() - top);
}

// The label was made with an empty style and gets its font here, at half the tile's height. It
// must come after the highlight's geometry, whose rectangle it fills.
void ZozNumberCell::resizeEvent(QResizeEvent*) {
    highlight_->setGeometry(tileRect());
    if (auto* label = highlight_->findChild<TextWidget*>()) {
        TextStyle s;
        s.family = QStringLiteral("garamond");
        s.size = tileRect().height() * 0.5;
        s.weight = 700;
        s.alignment = Qt::AlignCenter;
        s.shadow = true;
        label->setStyle(s);
        label->setGeometry(highlight_->rect());
    }
}

void ZozNumberCell::setAmount(std::optional<qint64> amount) {
    // rebuild() calls this for all cells after any change, so an equal amount returns early and
    // keeps the cached picture.
    if (amount == amount_) return;
    amount_ = amount;
    look_.invalidate();
    update();
}

void ZozNumberCell::setHighlighted(bool on) {
    // isVisibleTo() tells whether the highlight would show if the cell did. isVisible() would be
    // false on a hidden page, and the comparison would then mistake a highlight that is on for one
    // that is off. The highlight is a child widget, so the cached picture need not be redrawn.
    if (on == highlight_->isVisibleTo(this)) return;
    highlight_->setVisible(on);
}

bool ZozNumberCell::highlighted() const {
    return highlight_->isVisibleTo(this);
}

std::optional<QColor> ZozNumberCell::circleColour() const {
    return zoz::circleFill(amount_);
}

// The picture is requested for the current size and pixel ratio, and the callback draws it when
// the cache has none that fits.
const QImage& ZozNumberCell::look() {
    return look_.get(size(), devicePixelRatioF(), [this](QPainter& q, QSize) { paintLook(q); });
}

void ZozNumberCell::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paint::drawExposed(p, look(), e->region());
}

QRegion ZozNumberCell::opaqueArea() {
    // Called for its effect: it brings the picture up to date first, so that the area returned
    // belongs to what the cell shows now and not to an earlier size or amount.
    look();
    return look_.opaqueArea();
}

void ZozNumberCell::paintLook(QPainter& p) {
    // The amount above the tile.
    const QRect a = amountRect();
    p.drawPixmap(a, amountBox_);
    const QString amountText = amount_ ? QString::number(*amount_) : QString();
    if (!amountText.isEmpty())
        drawOutlinedText(p, a, amountText,
                         fontOf(QStringLiteral("japanese"), a.height() * 0.45, 700),
                         zoz::ZozErozidColor::textColorBrown, Qt::transparent);
    // The tile: green with a bet record, orange without.
    const QRect t = tileRect();
    p.drawPixmap(t, amount_ ? green_ : orange_);
    // The circle takes 72 % of the tile's shorter side. QRect::center() is a whole number, and the
    // added half pixel makes it the true middle for an odd width: 51 gives 25 + 0.5.
    const double d = std::min(t.width(), t.height()) * 0.72;
    const QRectF circle(t.center().x() - d / 2 + 0.5, t.center().y() - d / 2 + 0.5, d, d);
    // Without a fill colour the tile's picture shows through inside the ring.
    if (const auto fill = circleColour()) {
        p.setPen(Qt::NoPen);
        p.setBrush(*fill);
        p.drawEllipse(circle);
    }
    p.setPen(QPen(Qt::white, std::max(1.0, d / 20)));
    // The brush has to be cleared, or the ring's ellipse would paint the fill a second time.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    drawOutlinedText(p, circle, QString::number(number_),
                     fontOf(QStringLiteral("garamond"), d * 0.62, 700), Qt::white,
                     QColor(0, 0, 0, 160));
}

// --- chip tray ---------------------------------------------------------------------------------

ZozChipTray::ZozChipTray(std::vector<games::CoinModel> chips, Side side, QSize chipSize,
                         std::function<void(int)> onChip, QWidget* parent)
    : QWidget(parent),
      chips_(std::move(chips)),
      side_(side),
      chipSize_(chipSize),
      onChip_(std::move(onChip)) {
    // Pictures and chips share their index, and paintLook() relies on that.
    for (const auto& c : chips_) pictures_.push_back(loadAssetPixmap(c.image));
}

void ZozChipTray::setSelected(int value) {
    if (value == selected_) return;
    selected_ = value;
    look_.invalidate();
    update();
}

double ZozChipTray::tiltedHeight() const {
    return height() * std::cos(kTilt);
}

// Splits the width into equal slots and centres the chip in its slot, never larger than the slot
// or the tray. With 400 for four chips and a chip 80 wide, chip 1 starts at 100 + 10 = 110. These
// are coordinates before the tilt; the painter's scale shortens them.
QRectF ZozChipTray::chipRect(int i) const {
    const double slot = static_cast<double>(width()) / chips_.size();
    const double w = std::min<double>(chipSize_.width(), slot);
    const double h = std::min<double>(chipSize_.height(), height());
    return QRectF(slot * i + (slot - w) / 2, (height() - h) / 2, w, h);
}

// The whole slot answers, not just the picture, and the result is the chip's value: in a tray 400
// wide with four chips, x 250 gives index 2. Outside the area there is no value.
std::optional<int> ZozChipTray::chipAt(QPointF p) const {
    // The left tray answers on its untilted area, the right one where the tilt shows it.
    const double bottom = side_ == Side::Left ? height() : tiltedHeight();
    if (p.x() < 0 || p.x() >= width() || p.y() < 0 || p.y() >= bottom) return std::nullopt;
    const int i = static_cast<int>(p.x() / (static_cast<double>(width()) / chips_.size()));
    if (i < 0 || i >= static_cast<int>(chips_.size())) return std::nullopt;
    return chips_[static_cast<size_t>(i)].value;
}

// Remembers the chip under a left press; another button clears it.
void ZozChipTray::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton ? chipAt(e->position()) : std::nullopt;
    e->accept();
}

void ZozChipTray::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    const auto hit = chipAt(e->position());
    // A chip counts only if press and release hit the same one, so sliding off cancels. pressed_
    // is tested first because two empty values would also compare equal. The handler runs before
    // the reset, so it must not delete the tray.
    if (pressed_ && hit == pressed_ && onChip_) onChip_(*hit);
    pressed_.reset();
}

void ZozChipTray::paintEvent(QPaintEvent* e) {
    paint::paintCached(*this, look_, *e, [this](QPainter& q) { paintLook(q); });
}

void ZozChipTray::paintLook(QPainter& p) {
    // Tilted back about the top edge without perspective: only the height shortens.
    p.scale(1.0, std::cos(kTilt));
    const QRectF panel(rect());
    QLinearGradient g(0, 0, 0, panel.height());
    QColor yellow(0xFF, 0xEE, 0x58);  // yellow, shade 400
    yellow.setAlphaF(0.8);
    QColor orange(0xFF, 0x98, 0x00);
    orange.setAlphaF(0.7);
    g.setColorAt(0, yellow);
    g.setColorAt(1, orange);
    const double r = panel.height() * 0.25;
    QPainterPath path;
    if (side_ == Side::Left) {
        // Rounded on the right.
        path.moveTo(0, 0);
        // Qt counts angles from the right, counter-clockwise. Starting at 90 with a sweep of -90
        // thus runs clockwise from the top to the right side.
        path.lineTo(panel.width() - r, 0);
        path.arcTo(panel.width() - 2 * r, 0, 2 * r, 2 * r, 90, -90);
        path.lineTo(panel.width(), panel.height() - r);
        path.arcTo(panel.width() - 2 * r, panel.height() - 2 * r, 2 * r, 2 * r, 0, -90);
        path.lineTo(0, panel.height());
    } else {
        // The mirror image, again clockwise: down the straight right side, then the two corners on
        // the left. closeSubpath() draws the top edge.
        path.moveTo(panel.width(), 0);
        path.lineTo(panel.width(), panel.height());
        path.lineTo(r, panel.height());
        path.arcTo(0, panel.height() - 2 * r, 2 * r, 2 * r, 270, -90);
        path.lineTo(0, r);
        path.arcTo(0, 0, 2 * r, 2 * r, 180, -90);
    }
    path.closeSubpath();
    p.fillPath(path, g);
    for (size_t i = 0; i < chips_.size(); ++i) {
        const QRectF c = chipRect(static_cast<int>(i));
        p.drawPixmap(c, pictures_[i], QRectF(pictures_[i].rect()));
        // The frame is drawn after the chip's own picture, which would otherwise cover it.
        if (chips_[i].value == selected_) {
            p.setPen(QPen(QColor(0xFF, 0xEB, 0x3B), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(c);
        }
    }
}

// --- last data ---------------------------------------------------------------------------------

ZozLastData::ZozLastData(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZozLastData::setNumbers(std::vector<qint64> newestFirst) {
    if (newestFirst == numbers_) return;
    numbers_ = std::move(newestFirst);
    look_.invalidate();
    update();
}

// Reverses the stored order to match the picture: newest first 5, 3, 8 reads 8, 3, 5. The screen's
// spoken name for this box uses it.
QStringList ZozLastData::shownLeftToRight() const {
    QStringList out;
    for (auto it = numbers_.rbegin(); it != numbers_.rend(); ++it) out << QString::number(*it);
    return out;
}

void ZozLastData::paintEvent(QPaintEvent* e) {
    paint::paintCached(*this, look_, *e, [this](QPainter& q) { paintLook(q); });
}

std::vector<QRectF> ZozLastData::numberBoxes() const {
    // Every result the answer lists has its disc: the discs shrink to share the box's width
    // rather than the older ones falling off its left end.
    const double margin = height() * 0.1;
    // With a width of 300 and a height of 50 the margin is 5, leaving 290: five results could have
    // 58 each and are held to 45, ten get 29. The lower limit of 1 avoids a division by zero when
    // there are no results.
    const double fits = (width() - 2 * margin) / std::max<double>(1, double(numbers_.size()));
    const double slot = std::min(height() * 0.9, fits);
    std::vector<QRectF> out;
    // The newest stands at the right end; older ones follow to its left.
    double right = width() - margin;
    // Box i belongs to numbers_[i], so the order here must stay the order of the numbers.
    for (size_t i = 0; i < numbers_.size(); ++i) {
        out.emplace_back(right - slot, (height() - slot) / 2, slot, slot);
        right -= slot;
    }
    return out;
}

void ZozLastData::paintLook(QPainter& p) {
    p.setPen(QPen(QColor(0xFF, 0xC1, 0x07), 2));
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    const std::vector<QRectF> boxes = numberBoxes();
    // With no results only the frame remains. The return is also needed because front() below must
    // not be called on an empty list.
    if (boxes.empty()) return;
    const QFont f = fontOf(QStringLiteral("garamond"), boxes.front().height() * 0.6, 700);
    for (size_t i = 0; i < boxes.size(); ++i) {
        p.setPen(Qt::NoPen);
        // The first entry is the newest result and gets the red disc; the older ones are brown.
        p.setBrush(i == 0 ? QColor(0xE5, 0x39, 0x35) : QColor(0x3E, 0x27, 0x23));
        p.drawEllipse(boxes[i].adjusted(1, 1, -1, -1));
        drawOutlinedText(p, boxes[i], QString::number(numbers_[i]), f, Qt::white, Qt::black);
    }
}

}  // namespace kavra
