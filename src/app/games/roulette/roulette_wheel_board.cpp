/*
 * Draws the roulette table and turns taps on it into bets or a request for the history. The grid
 * and its labels go into a cached layer, while coins and the winning marker are drawn from the
 * controller's current state. The controller's changed signal drives both the repaint and the
 * marker's hold, which outlasts the result itself. Sizes derive from screen_, so a new screen has
 * to reach the layouter before the widget is resized and the cached layer dropped. A tap is tested
 * against the coins first, then against the cells beneath.
 */
#include "app/games/roulette/roulette_wheel_board.h"

#include "app/games/roulette/roulette_look.h"
#include "app/games/roulette/roulette_tables.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/shell/app_context.h"
#include "ui/image_widget.h"

#include <QMatrix4x4>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

namespace kavra {

using namespace roulette;

namespace {
const QColor kNeonGreen(0x39, 0xFF, 0x14);

// The largest pixel size up to `size` at which `text` fits `width`.
QFont fitted(QFont f, const QString& text, double size, double width) {
    // Six pixels is the floor for both the start size and the shrinking, so the loop ends even for
    // an empty or tiny width; at that size the text may still be wider than asked.
    f.setPixelSize(std::max(6, int(std::lround(size))));
    while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(text) > width)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

QPainterPath textPath(const QFont& f, const QString& text, const QRectF& box) {
    QPainterPath path;
    const QFontMetricsF m(f);
    // The path is placed by its baseline, not its top. With an ascent of 30 and a descent of 10
    // the baseline lies 10 below the box's centre, so the text reaches from 20 above the centre to
    // 20 below it.
    const QPointF base(box.center().x() - m.horizontalAdvance(text) / 2,
                       box.center().y() + (m.ascent() - m.descent()) / 2);
    path.addText(base, f, text);
    return path;
}

// The picture is stretched to the given size whatever its own proportions, and it may reach beyond
// the cell because the cell only supplies the centre.
void centredPicture(QPainter& p, const QPixmap& pic, const QRectF& cell, QSizeF size) {
    if (pic.isNull()) return;
    p.drawPixmap(QRectF(cell.center() - QPointF(size.width() / 2, size.height() / 2), size), pic,
                 QRectF(pic.rect()));
}
}  // namespace

RouletteWheelBoard::RouletteWheelBoard(RouletteWheelController& controller, AppContext& ctx,
                                       QSizeF screen, QWidget* parent)
    : BoardView(parent), controller_(controller), ctx_(ctx), screen_(screen) {
    setLayouter(layouter_);
    // The layouter needs its size before boardSize is asked for, because the widget's fixed size
    // is taken from it.
    layouter_.setSize(screen_);
    setFixedSize(layouter_.boardSize().toSize());
    connect(&controller_, &RouletteWheelController::changed, this, [this] {
        followResult();
        update();
    });
    // A board created while a result is already on show picks it up here instead of waiting for
    // the next change.
    followResult();
}

// Runs on every change of the controller. With 17 on show, heldCell_ is 17 and no timer runs; the
// first change after the result goes starts the timer, and later changes leave it alone, so the
// hold is not prolonged by each tick.
void RouletteWheelBoard::followResult() {
    if (controller_.showResult()) {
        // The marker on show needs no hold; a result without one (0, 00) ends an earlier hold.
        ctx_.timers.cancel(std::exchange(holdTimer_, 0));
        // Refreshed on every change while the result is shown, since the hold later has only this
        // copy to go by. For 0 and 00 it is empty, so no hold follows.
        heldCell_ = resultCell();
        return;
    }
    if (!heldCell_ || holdTimer_ != 0) return;
    holdTimer_ = ctx_.timers.after(kMarkerHoldMs, this, [this] {
        // Zeroed before anything else because a non-zero id means a hold is running, both for
        // markedCell and for the next followResult.
        holdTimer_ = 0;
        heldCell_.reset();
        update();
    });
}

void RouletteWheelBoard::setScreen(QSizeF screen) {
    if (screen == screen_) return;
    screen_ = screen;
    layouter_.setSize(screen_);
    setFixedSize(layouter_.boardSize().toSize());
    // The cached layer was painted for the old size and would otherwise keep showing cells where
    // taps no longer land.
    invalidateStatic();
    relayout();
    update();
}

// Loads each asset once and keeps whatever came back, a null picture included, so callers check
// for null. The reference points into the hash and a later insertion may move the entry: use it
// before the next call.
const QPixmap& RouletteWheelBoard::picture(const QString& asset) {
    auto it = pictures_.find(asset);
    if (it == pictures_.end()) it = pictures_.insert(asset, loadAssetPixmap(asset));
    return *it;
}

// The picture follows the whole amount on the position, not the chips it was built from. The upper
// bounds are exclusive and tested in rising order: 499 takes 50.png, 500 takes 100.png.
QString RouletteWheelBoard::coinPicture(qint64 amount) {
    const char* name = amount < 10      ? "2"
                       : amount < 50    ? "5"
                       : amount < 100   ? "2"
                       : amount < 500   ? "50"
                       : amount < 1000  ? "100"
                       : amount < 5000  ? "500"
                       : amount < 10000 ? "1000"
                                        : "3000";
    return QStringLiteral("assets/timer_36/%1.png").arg(QLatin1String(name));
}

QTransform RouletteWheelBoard::markerTransform() {
    // The pin is turned about the vertical axis so that it looks set into the table. It is not
    // also tipped back about the horizontal axis: a tip of 1.5 radians leaves cos 1.5 = 7 % of
    // its height, so on a table seen from straight above the pin would show edge-on as a thin
    // slanted line and the winning number would look unmarked.
    QMatrix4x4 m;
    // rotate takes degrees, so the radians are converted. The turn narrows the pin to cos 1.00186,
    // about 54 % of its width, and leaves its height alone.
    m.rotate(float(kMarkerTurn * 180.0 / M_PI), 0, 1, 0);
    return paint::planeTransform(m);
}

QRectF RouletteWheelBoard::markerRect(const QRectF& cell) const {
    const QPixmap pic = loadAssetPixmap(QStringLiteral("assets/timer_36/show_result.png"));
    const QSizeF natural = pic.isNull() ? QSizeF(160, 240) : QSizeF(pic.size());
    const QSizeF size = natural / 4;
    return QRectF(cell.center().x() - size.width() / 2, cell.top() + 0.015 * screen_.width(),
                  size.width(), size.height());
}

std::optional<int> RouletteWheelBoard::markedCell() const {
    if (controller_.showResult()) return resultCell();
    // heldCell_ alone is not enough: it counts only while the timer runs, so the marker ends with
    // the hold.
    return holdTimer_ != 0 ? heldCell_ : std::nullopt;
}

std::optional<int> RouletteWheelBoard::resultCell() const {
    if (!controller_.showResult()) return std::nullopt;
    const std::optional<QString> number = controller_.resultNumber();
    bool ok = false;
    // A missing or non-numeric text leaves ok false and is refused below, so the 0 used here never
    // becomes a cell.
    const int n = number ? number->toInt(&ok) : 0;
    // The cell's number written in digits must equal the pocket's text ("00" is not 0).
    if (!ok || n < 1 || n > 36 || QString::number(n) != *number) return std::nullopt;
    return n;
}

std::optional<games::BoardView::Hit> RouletteWheelBoard::hitAt(QPointF widgetPoint) const {
    // A coin lies above its position and takes its taps (the newest coin on top).
    const auto& bets = controller_.bets();
    // Walks the bets backwards because paintMoving draws them forwards: where coins overlap, the
    // one seen on top is tested first.
    for (auto it = bets.rbegin(); it != bets.rend(); ++it) {
        const games::BoardLayouter::Spot* s = nullptr;
        for (const auto& candidate : layouter_.spots())
            if (candidate.code == it->gameId && candidate.kind != games::BoardLayouter::Kind::Chip)
                s = &candidate;
        if (!s) continue;
        // Both points are in widget coordinates, and the centre and diameter are the ones
        // paintMoving uses, so the tappable disc is the visible one.
        const QPointF d = widgetPoint - toWidget(s->centre());
        const double r = s->coinDiameter / 2;
        // Compares squares to avoid a root. With a diameter of 30, a tap 9 across and 12 down
        // gives 81 + 144 = 225, exactly 15 squared, and still hits.
        if (d.x() * d.x() + d.y() * d.y() <= r * r) return Hit{*s, true};
    }
    return BoardView::hitAt(widgetPoint);
}

void RouletteWheelBoard::paintStatic(QPainter& p, QSizeF size) {
    const double W = size.width(), H = size.height();
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                     QPainter::TextAntialiasing);
    const QPixmap& grid = picture(QStringLiteral("assets/roulette/grid.png"));
    if (!grid.isNull())
        p.drawPixmap(layouter_.box(), grid, QRectF(grid.rect()));
    else
        p.fillRect(layouter_.box(), QColor(0x0B, 0x4D, 0x2A));

    QFont bold = font();
    bold.setBold(true);
    // The order of the branches matters: columns, dozens and the two colours are picked by code
    // before the general Outside test, which would otherwise give them plain white lettering if
    // they are of that kind.
    for (const auto& s : layouter_.spots()) {
        const int code = s.code;
        if (s.kind == games::BoardLayouter::Kind::Number) {
            const QRectF cell = layouter_.cell(code);
            const bool zero = code == kZero || code == kDoubleZero;
            const QString asset = zero ? QStringLiteral("assets/roulette/green_button.png")
                                  : RouletteBoardLayouter::isRed(code)
                                      ? QStringLiteral("assets/roulette/red_button.png")
                                      : QStringLiteral("assets/roulette/black_button.png");
            using L = RouletteLook;
            centredPicture(p, picture(asset), cell,
                           zero ? QSizeF(L::numberButtonW * W, L::zeroButtonH * H)
                                : QSizeF(L::numberButtonW * W, L::numberButtonH * H));
            const QString label = RouletteBoardLayouter::label(code);
            // The zeros start from a fixed text size and the other numbers from a share of the
            // width; both then shrink to the same maximum width.
            p.setFont(fitted(bold, label, zero ? L::zeroText : L::numberTextW * W,
                             L::numberTextMaxW * W));
            p.setPen(Qt::white);
            p.drawText(cell, Qt::AlignCenter, label);
        } else if (code >= kColumnTop && code <= kColumnBottom) {
            const QRectF cell = layouter_.cell(code);
            p.save();
            p.translate(cell.center());
            p.rotate(90);  // reads from top to bottom
            // After the quarter turn the cell's height runs along the text. A cell 40 wide and 90
            // high becomes a rectangle 90 wide and 40 high round the origin, leaving 86 for the
            // words.
            const QRectF turned(-cell.height() / 2, -cell.width() / 2, cell.height(), cell.width());
            QFont f = font();
            p.setFont(fitted(f, QStringLiteral("2 to 1"), 20, turned.width() - 4));
            p.setPen(Qt::white);
            p.drawText(turned, Qt::AlignCenter, QStringLiteral("2 to 1"));
            p.restore();
        } else if (code >= kDozen1 && code <= kDozen3) {
            const QRectF cell = layouter_.cell(code);
            const QString label = RouletteBoardLayouter::label(code);
            // The size follows the cell up to a cap: a height of 30 starts at 27 pixels, a height
            // of 50 would give 45 and stays at 38.
            const QFont f = fitted(bold, label, std::min(38.0, cell.height() * 0.9), cell.width());
            const QPainterPath path = textPath(f, label, cell);
            // The stroke straddles the letter's edge, so the fill has to come second: it covers
            // the inner half and leaves 1.1 pixels of outline outside.
            p.strokePath(path, QPen(QColor(0, 0, 0, 217), 2.2));
            p.fillPath(path, kNeonGreen);
        } else if (code == kRed || code == kBlack) {
            const QRectF cell = layouter_.cell(code);
            const QPixmap& pic =
                picture(code == kRed ? QStringLiteral("assets/roulette/red_diamond.png")
                                     : QStringLiteral("assets/roulette/black_diamond.png"));
            if (!pic.isNull()) p.drawPixmap(cell, pic, QRectF(pic.rect()));
        } else if (s.kind == games::BoardLayouter::Kind::Outside) {
            const QRectF cell = layouter_.cell(code);
            const QString label = RouletteBoardLayouter::label(code);
            const QFont f = fitted(bold, label, std::min(37.0, cell.height() * 0.85), cell.width());
            const QPainterPath path = textPath(f, label, cell);
            // A soft black shadow, the black outline, a white glow, then the white text.
            p.save();
            // The shift applies to the shadow alone; without the restore the outline and the text
            // would move along with it.
            p.translate(1, 2);
            p.strokePath(path, QPen(QColor(0, 0, 0, 110), 4));
            p.restore();
            p.strokePath(path, QPen(Qt::black, 2.5));
            p.strokePath(path, QPen(QColor(255, 255, 255, 70), 2));
            p.fillPath(path, Qt::white);
        } else if (s.kind == games::BoardLayouter::Kind::Inside) {
            if (RouletteBoardLayouter::isQuadPosition(code)) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::yellow);
                p.drawEllipse(QRectF(s.box.center().x() - 2.5, s.box.top() + 2, 5, 5));
            }
        } else if (code == RouletteBoardLayouter::kInfoButton) {
            const QPixmap& info = picture(QStringLiteral("assets/info.png"));
            if (!info.isNull()) p.drawPixmap(s.box, info, QRectF(info.rect()));
        }
    }
}

void RouletteWheelBoard::paintMoving(QPainter& p) {
    const double W = screen_.width();
    coins_.resetCount();
    p.setRenderHint(QPainter::Antialiasing);
    for (const games::BetEntry& bet : controller_.bets()) {
        const games::BoardLayouter::Spot* s = nullptr;
        for (const auto& candidate : layouter_.spots())
            if (candidate.code == bet.gameId && candidate.kind != games::BoardLayouter::Kind::Chip)
                s = &candidate;
        // A bet whose code has no spot on this board is left undrawn, and hitAt skips it in the
        // same way.
        if (!s) continue;
        paint::CoinPainter::Coin coin;
        coin.centre = toWidget(s->centre());
        coin.diameter = s->coinDiameter;
        coin.picture = &picture(coinPicture(bet.amount));
        coin.text = QString::number(bet.amount);
        coin.textSize = RouletteBoardLayouter::digitSizeW(bet.gameId, bet.amount) * W;
        coin.textWeight = 600;
        coins_.paint(p, coin);
    }
    // The winning number's marker (none for 0 and 00).
    if (const std::optional<int> n = markedCell()) {
        const QPixmap& marker = picture(QStringLiteral("assets/timer_36/show_result.png"));
        const QRectF r = markerRect(layouter_.cell(*n));
        // The pin turns about its foot. The last translation moves the pivot to the origin, the
        // turn acts there, and the first one carries it to its place in the widget; for a
        // rectangle at 100, 50 of 40 x 60 the pivot is 120, 110.
        const QPointF pivot(r.center().x(), r.bottom());
        p.save();
        p.translate(toWidget(pivot));
        p.setTransform(markerTransform(), true);
        p.translate(-pivot);
        if (!marker.isNull())
            p.drawPixmap(r, marker, QRectF(marker.rect()));
        else
            p.fillRect(r, Qt::yellow);
        p.restore();
    }
}

void RouletteWheelBoard::spotTapped(const Hit& hit, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    // Code and kind must both match, so a betting position that shared the button's code would
    // still take a bet.
    if (hit.spot.code == RouletteBoardLayouter::kInfoButton &&
        hit.spot.kind == games::BoardLayouter::Kind::Chip) {
        emit historyRequested();
        return;
    }
    controller_.activeSingleBet(hit.spot.code, controller_.selectedChip(), ctx_);
}

}  // namespace kavra
