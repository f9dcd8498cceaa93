/*
 * Draws the betting table and turns clicks on it into calls on the controller. The layouter gives
 * each spot in flat board coordinates. The fixed table is painted in those coordinates, while
 * chips, placed coins and the result marker are projected one by one and drawn upright in widget
 * coordinates. Hit testing uses the same projected circles, so a click lands on what is seen.
 * Bets, chosen chip and result belong to the controller; the board keeps only a snapshot of them
 * to decide when to repaint.
 */
#include "app/games/timer36/timer36_board.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_projection.h"
#include "app/games/timer36/timer36_screen_look.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "ui/image_widget.h"
#include "ui/paint/shape_painters.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kavra {

using Kind = games::BoardLayouter::Kind;
using Spot = games::BoardLayouter::Spot;

namespace {

using L = Timer36ScreenLook::Board;
const QColor kGold(247, 208, 0);
const QColor kDiamondRed(0xE3, 0x00, 0x00);
const QColor kDozenFrame(0x90, 0xCA, 0xF9);  // light blue, shade 200
const char* kChipSound = "assets/sounds/placechip.mp3";

// An empty family keeps the default font. The size is rounded and held at 1 or more, because Qt
// rejects a pixel size of zero.
QFont boardFont(double px, int weight, const QString& family = {}) {
    QFont f = family.isEmpty() ? QFont() : QFont(family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// Text turned a quarter turn clockwise, centred in a box.
void drawTurnedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font) {
    p.save();
    p.translate(box.center());
    p.rotate(90);
    p.setFont(font);
    p.setPen(Qt::white);
    // After the quarter turn the text runs along the box's height, so the sides swap: a box 60
    // wide and 100 high becomes a rectangle of 100 x 60 around the origin, which now lies at the
    // box's centre.
    const QRectF turned(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    p.drawText(turned, Qt::AlignCenter, text);
    p.restore();
}

}  // namespace

Timer36Board::Timer36Board(Timer36Controller& controller, AppContext& ctx, QWidget* parent)
    : BoardView(parent),
      controller_(controller),
      ctx_(ctx),
      layouter_(Timer36BoardLook::of(controller.variant())) {
    setLayouter(layouter_);
    // The picture's own size, read once here; markerRect scales it by the look's markerScale.
    markerSize_ = QSizeF(picture(QStringLiteral("assets/timer_36/show_result.png")).size());
    const Timer36Variant& variant = controller.variant();
    // The factory keeps a reference to the variant, not a copy, so the variant must outlive the
    // board.
    setProjectionFactory([&variant](QSizeF size) { return timer36BoardProjection(variant, size); });
    const auto shownNow = [this] {
        // The snapshot holds what the moving layer depends on. An index off the wheel leaves
        // markedIndex unset, just as markerRect then yields no marker. Anything new that
        // paintMoving reads from the controller has to be added here, or its changes will not
        // cause a repaint.
        Shown now;
        now.bets = controller_.bets();
        now.selectedChip = controller_.selectedChip();
        if (controller_.showResult() && timer36::isWheelIndex(controller_.resultIndex()))
            now.markedIndex = controller_.resultIndex();
        return now;
    };
    // Taken before connecting, so that the first change signal is compared with the real state and
    // not with an empty one.
    shown_ = shownNow();
    connect(&controller_, &Timer36Controller::changed, this, [this, shownNow] {
        Shown now = shownNow();
        if (now == shown_) return;
        shown_ = std::move(now);
        update();
        emit movingChanged();
    });
}

// Picks only the coin's face; paintMoving writes the true amount over it. Each bound is exclusive:
// 499 gets the 100 picture, 500 the 500 picture, and everything from 5000 up the 3000 picture.
QString Timer36Board::coinPicture(qint64 amount) {
    // 50 to 99 shows the same picture as the smallest amounts.
    if (amount < 10) return QStringLiteral("assets/timer_36/2.png");
    if (amount < 50) return QStringLiteral("assets/timer_36/5.png");
    if (amount < 100) return QStringLiteral("assets/timer_36/2.png");
    if (amount < 500) return QStringLiteral("assets/timer_36/50.png");
    if (amount < 1000) return QStringLiteral("assets/timer_36/100.png");
    if (amount < 3000) return QStringLiteral("assets/timer_36/500.png");
    if (amount < 5000) return QStringLiteral("assets/timer_36/1000.png");
    return QStringLiteral("assets/timer_36/3000.png");
}

// The text shrinks to fit by digit count: 7 takes the one-digit size, 50 the two-digit size, and
// 100 or more a size that also depends on whether the coin lies on an inside position. The result
// is in flat board units; the caller applies the projection's scale.
double Timer36Board::coinTextSize(qint64 amount, bool inside, double W) {
    const qsizetype digits = QString::number(amount).size();
    if (digits <= 1) return W * L::oneDigitW;
    if (digits == 2) return W * L::twoDigitsW;
    return W * (inside ? L::moreDigitsInsideW : L::moreDigitsW);
}

// Loads an asset on its first use and answers from the cache afterwards. The reference points into
// the cache, and the callers finish with it before they ask for a different asset.
const QPixmap& Timer36Board::picture(const QString& asset) {
    auto it = pictures_.find(asset);
    if (it == pictures_.end()) it = pictures_.insert(asset, loadAssetPixmap(asset));
    return *it;
}

// --- static layer ------------------------------------------------------------------------------

void Timer36Board::paintNumber(QPainter& p, const Spot& s, double W) {
    // Borders, gaps and font sizes here are fixed lengths in board units, not shares of the width.
    Q_UNUSED(W);
    const int n = s.code;
    if (n == 0) {
        const Timer36BoardLook& look = layouter_.look();
        paint::TemplePainter{look.zeroOutline}.paint(p, s.box);
        // The zero cell, borderless, in the middle of its frame.
        const QRectF cell(s.box.center().x() - s.box.width() * 0.3,
                          s.box.center().y() - s.box.height() * 0.15, s.box.width() * 0.6,
                          s.box.height() * 0.3);
        p.drawPixmap(cell, picture(QStringLiteral("assets/timer_36/green.png")),
                     QRectF(picture(QStringLiteral("assets/timer_36/green.png")).rect()));
        drawTurnedText(p, cell, QStringLiteral("0"),
                       boardFont(50, 900, QStringLiteral("lato_bold")));
        return;
    }
    // White borders: top 6, right 3, bottom 5, left 3.
    const QRectF b = s.box;
    p.fillRect(QRectF(b.left(), b.top(), b.width(), 6), Qt::white);
    p.fillRect(QRectF(b.left(), b.bottom() - 5, b.width(), 5), Qt::white);
    p.fillRect(QRectF(b.left(), b.top(), 3, b.height()), Qt::white);
    p.fillRect(QRectF(b.right() - 3, b.top(), 3, b.height()), Qt::white);
    // Inside the borders, the picture leaves 14 more free above and below: a cell of 100 x 200
    // gets a picture of 94 x 161.
    const QRectF inner = b.adjusted(3, 6 + 14, -3, -5 - 14);
    const QPixmap& pic =
        picture(Timer36BoardLayouter::isRed(n) ? QStringLiteral("assets/timer_36/red.png")
                                               : QStringLiteral("assets/timer_36/black.png"));
    p.drawPixmap(inner, pic, QRectF(pic.rect()));
    drawTurnedText(p, inner, QString::number(n), boardFont(50, 900, QStringLiteral("lato_bold")));
}

// The branches rely on the order of the codes: up to 39 the columns with turned labels, up to 42
// the framed dozens, and above that the even chances. Only codes of kind Outside may come here,
// since a lower code would be drawn as a column.
void Timer36Board::paintOutside(QPainter& p, const Spot& s, double W) {
    const int code = s.code;
    if (code <= 39) {
        p.setPen(QPen(Qt::white, 5));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half its width of 5 keeps the whole stroke
        // inside the box.
        p.drawRect(s.box.adjusted(2.5, 2.5, -2.5, -2.5));
        drawTurnedText(p, s.box, layouter_.label(code), boardFont(35, 900));
        return;
    }
    if (code <= 42) {
        const QRectF frame = s.box.adjusted(15, 15, -15, -15);
        p.setPen(QPen(kDozenFrame, 6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 8, 8);
        p.setFont(boardFont(75, 900));
        p.setPen(Qt::white);
        p.drawText(s.box, Qt::AlignCenter, layouter_.label(code));
        return;
    }
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(s.box.adjusted(1, 1, -1, -1), 3, 3);
    // These two show a diamond, red for 45 and black for 46, in place of a label.
    if (code == 45 || code == 46) {
        const QSizeF d(W * L::diamondW, W * L::diamondHW);
        const QRectF box(s.box.center().x() - d.width() / 2, s.box.center().y() - d.height() / 2,
                         d.width(), d.height());
        paint::DiamondPainter{code == 45 ? kDiamondRed : QColor(Qt::black)}.paint(p, box);
        return;
    }
    p.setFont(boardFont(40, 900));
    p.setPen(Qt::white);
    p.drawText(s.box, Qt::AlignCenter, layouter_.label(code));
}

void Timer36Board::paintStatic(QPainter& p, QSizeF boardSize) {
    const double W = boardSize.width();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Spot& s : layouter_.spots()) {
        switch (s.kind) {
            case Kind::Number:
                paintNumber(p, s, W);
                break;
            case Kind::Outside:
                paintOutside(p, s, W);
                break;
            case Kind::Inside: {
                // The corners carry a dot so the player can find them; the rest is invisible.
                const int m = (s.code - 113) % 35;
                // In each run of 35 codes from 113 to 182 the odd offsets are corners: 114 gives 1
                // and gets a dot, 113 and 148 give 0 and get none. Below 113 the remainder is
                // negative or zero, and an odd negative one gives -1, so those codes never pass.
                const bool corner = s.round && s.code < 183 && m % 2 == 1;
                if (corner) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(255, 255, 255, 179));
                    p.drawEllipse(s.box.center(), 5, 5);
                }
                break;
            }
            // Chips change with the selection and stand upright, so paintChips draws them in the
            // moving layer.
            case Kind::Chip:
                break;
        }
    }
    // The chip row's box: a white border on top, left and right, rounded at the top.
    const QRectF box = layouter_.chipBox();
    const double b = layouter_.look().chipBoxBorder;
    // The path runs half a border inside the box, so the stroke stays within its top and sides;
    // the bottom stays open. Qt counts angles anticlockwise, so a sweep of -90 from 180 rounds the
    // top left corner from its left side to its top.
    QPainterPath edge;
    const double r = 15;
    edge.moveTo(box.left() + b / 2, box.bottom());
    edge.lineTo(box.left() + b / 2, box.top() + r);
    edge.arcTo(QRectF(box.left() + b / 2, box.top() + b / 2, 2 * r, 2 * r), 180, -90);
    edge.lineTo(box.right() - b / 2 - r, box.top() + b / 2);
    edge.arcTo(QRectF(box.right() - b / 2 - 2 * r, box.top() + b / 2, 2 * r, 2 * r), 90, -90);
    edge.lineTo(box.right() - b / 2, box.bottom());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, b));
    p.drawPath(edge);
}

// --- what moves --------------------------------------------------------------------------------

std::vector<Timer36Board::PlacedCoin> Timer36Board::placedCoins() const {
    std::vector<PlacedCoin> out;
    for (const timer36::BetEntry& bet : controller_.bets()) {
        // Chip spots are numbered by their place in the tray, so their codes overlap the single
        // numbers. Searching by kind, with Chip left out, keeps a bet on 2 from being placed on
        // the third chip.
        const Spot* s = nullptr;
        for (Kind k : {Kind::Number, Kind::Outside, Kind::Inside})
            if ((s = layouter_.spot(bet.gameId, k))) break;
        if (!s) continue;  // a neighbour-track position: it has no place on the board
        const double scale = projection().localScale(s->centre());
        // Position and size are in widget coordinates from here on: a coin of 40 where the local
        // scale is 0.5 becomes a circle of 20. The bets' order is kept, and later coins are
        // painted over earlier ones.
        out.push_back(
            {bet.gameId, bet.amount, projection().map(s->centre()), s->coinDiameter * scale});
    }
    return out;
}

std::optional<QRectF> Timer36Board::markerRect() const {
    if (!controller_.showResult()) return std::nullopt;
    const int index = controller_.resultIndex();
    if (!timer36::isWheelIndex(index)) return std::nullopt;
    // The result is a position on the wheel, not the number itself; the wheel's list translates it
    // before the cell is looked up.
    const int number = controller_.wheelNumbers()[index].no;
    const QRectF cell = layouter_.cell(number);
    if (cell.isEmpty()) return std::nullopt;
    const QSizeF size = markerSize_ * layouter_.look().markerScale;
    const double W = layouter_.size().width();
    // Its bottom centre on the board; it stands up from there, upright to the viewer.
    const QPointF foot(cell.left() + size.width() / 2,
                       cell.top() + W * L::markerSpaceW + size.height());
    const double scale = projection().localScale(foot);
    const QPointF at = projection().map(foot);
    const QSizeF shown = size * scale;
    // The projected foot becomes the middle of the bottom edge. With a scaled size of 40 x 50 and
    // the foot at (300, 200), the rectangle starts at (280, 150).
    return QRectF(at.x() - shown.width() / 2, at.y() - shown.height(), shown.width(),
                  shown.height());
}

void Timer36Board::paintChips(QPainter& p) {
    const double W = layouter_.size().width();
    const Timer36BoardLook& look = layouter_.look();
    const auto& chips = controller_.coins();
    for (const Spot& s : layouter_.spots()) {
        // The layout may hold more chip places than the controller has coins; places without a
        // coin stay empty.
        if (s.kind != Kind::Chip || s.code < 0 || s.code >= static_cast<int>(chips.size()))
            continue;
        const timer36::CoinModel& chip = chips[static_cast<size_t>(s.code)];
        const double scale = projection().localScale(s.centre());
        const QPointF c = projection().map(s.centre());
        const double d = W * L::chipCoinW * scale;
        if (!exposedAt(c, d)) continue;
        paint::CoinPainter::Coin coin;
        coin.centre = c;
        coin.diameter = d;
        coin.picture = &picture(chip.image);
        coin.text = chip.label;
        coin.textSize = d * 0.32;
        coin.textWeight = 900;
        coin.family = QStringLiteral("lora_variable");
        coins_.paint(p, coin);
        // Drawn after the coin so that it lies on top. The ring is centred on the coin's edge and
        // reaches half its width beyond it, which the margin in exposedAt allows for.
        if (chip.value == controller_.selectedChip()) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::NoBrush);
            p.setPen(
                QPen(look.selectedRingGold ? kGold : QColor(Qt::yellow), look.selectedRingWidth));
            p.drawEllipse(c, d / 2, d / 2);
            p.restore();
        }
    }
}

void Timer36Board::paintEvent(QPaintEvent* e) {
    // A small repaint (the timer's text, a button) must not lay out every coin's text.
    exposed_ = e->rect();
    games::BoardView::paintEvent(e);
    // Left empty between paint events, so that painting the moving layer outside one skips no
    // coin.
    exposed_ = QRectF();
}

bool Timer36Board::exposedAt(QPointF centre, double diameter) const {
    if (exposed_.isEmpty()) return true;
    // The test uses a square around the coin, 4 larger on each side: a diameter of 40 checks 48 x
    // 48. It may let through a coin that only comes close to the exposed area, which costs time
    // but leaves no gap.
    const double r = diameter / 2 + 4;  // with the selected chip's ring
    return exposed_.intersects(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
}

// Chips come first, then the placed coins in bet order, then the marker, so the marker stands over
// any coin it meets. hitAt relies on the coins' order.
void Timer36Board::paintMoving(QPainter& p) {
    coins_.resetCount();
    const double W = layouter_.size().width();
    paintChips(p);
    for (const PlacedCoin& coin : placedCoins()) {
        if (!exposedAt(coin.centre, coin.diameter)) continue;
        const bool inside = coin.code >= Timer36BoardLayouter::kFirstInside;
        // Recovers the projection's scale from the projected diameter: a coin of 40 on the flat
        // board shown at 30 gives 0.75, and its text shrinks alike. This needs the layouter's spot
        // diameters to be the board's width times coinDiameterW.
        const double scale = coin.diameter / (W * Timer36BoardLayouter::coinDiameterW(coin.code));
        paint::CoinPainter::Coin drawn;
        drawn.centre = coin.centre;
        drawn.diameter = coin.diameter;
        drawn.picture = &picture(coinPicture(coin.amount));
        drawn.text = QString::number(coin.amount);
        drawn.textSize = coinTextSize(coin.amount, inside, W) * scale;
        drawn.textWeight = 600;
        coins_.paint(p, drawn);
    }
    if (paintsMarker_) paintMarker(p);
}

void Timer36Board::paintMarker(QPainter& p) {
    if (const std::optional<QRectF> marker = markerRect()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap& pic = picture(QStringLiteral("assets/timer_36/show_result.png"));
        p.drawPixmap(*marker, pic, QRectF(pic.rect()));
        p.restore();
    }
}

// --- taps --------------------------------------------------------------------------------------

QSizeF Timer36Board::boardSize(QSizeF widgetSize) const {
    return timer36BoardFrame(widgetSize);
}

std::optional<games::BoardView::Hit> Timer36Board::hitAt(QPointF widgetPoint) const {
    // A coin lying on a place takes the tap for that place; the last painted lies on top.
    const std::vector<PlacedCoin> placed = placedCoins();
    // Coins are tested before the chips and the flat spots, by distance from the drawn centre, so
    // a coin that overhangs its cell still answers for its own bet. The true in the hit marks it
    // as found on a coin, which spotTapped needs for removal.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        const QPointF d = widgetPoint - it->centre;
        if (std::hypot(d.x(), d.y()) <= it->diameter / 2) {
            for (Kind k : {Kind::Number, Kind::Outside, Kind::Inside})
                if (const Spot* s = layouter_.spot(it->code, k)) return Hit{*s, true};
        }
    }
    // The chips stand upright too, so they are hit where they are drawn.
    const double W = layouter_.size().width();
    for (const Spot& s : layouter_.spots()) {
        if (s.kind != Kind::Chip) continue;
        // The same radius as in paintChips and fieldShape; the three must change together, or
        // clicks will miss the drawn chips.
        const double r = W * L::chipCoinW * projection().localScale(s.centre()) / 2;
        const QPointF d = widgetPoint - projection().map(s.centre());
        if (std::hypot(d.x(), d.y()) <= r) return Hit{s, false};
    }
    std::optional<Hit> h = BoardView::hitAt(widgetPoint);
    // The base class tests the flat spots. The drawn circles have already been missed above, so a
    // chip found here means a gap in the tray, and the click selects nothing.
    if (h && h->spot.kind == Kind::Chip) return std::nullopt;  // between the drawn chips
    return h;
}

QPainterPath Timer36Board::fieldShape(const Spot& s) const {
    if (s.kind != Kind::Chip) return BoardView::fieldShape(s);
    // The chips stand upright where their centres project, as hitAt finds them.
    const double r =
        layouter_.size().width() * L::chipCoinW * projection().localScale(s.centre()) / 2;
    QPainterPath upright;
    upright.addEllipse(projection().map(s.centre()), r, r);
    return upright;
}

// A left click on a chip selects it, and on any other spot bets the selected chip there. A right
// click removes a bet only where the look allows it, and then needs a coin under the pointer
// unless the spot is an inside position. Other buttons do nothing.
void Timer36Board::spotTapped(const Hit& hit, Qt::MouseButton button) {
    const Timer36BoardLook& look = layouter_.look();
    const Spot& s = hit.spot;
    if (s.kind == Kind::Chip) {
        if (button != Qt::LeftButton) return;
        const auto& chips = controller_.coins();
        // A tray place without a coin can still be hit, because hitAt does not compare it with the
        // controller's list.
        if (s.code < 0 || s.code >= static_cast<int>(chips.size())) return;
        if (look.chipSound) ctx_.audio.playSpinMusic(QString::fromLatin1(kChipSound));
        controller_.chooseChip(chips[static_cast<size_t>(s.code)].value);
        return;
    }
    if (button == Qt::LeftButton) {
        // The bet goes to the controller as it is; no limit or round phase is checked here.
        controller_.activeSingleBet(s.code, controller_.selectedChip(), ctx_);
    } else if (button == Qt::RightButton) {
        // Inside positions take the secondary click on their own tap area too.
        if (look.secondaryClickRemoves && (hit.onCoin || s.kind == Kind::Inside))
            controller_.removeSingleBet(s.code, ctx_);
    }
}

}  // namespace kavra
