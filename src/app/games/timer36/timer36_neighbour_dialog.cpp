/*
 * Shows a neighbour track picture with bet fields laid over it, inside a dialog. trackFields()
 * computes the boxes for codes 206 to 246 once, and hit tests, coins, key movement and the focus
 * ring all read that one list. A tap goes to the controller, whose changed signal repaints the
 * coins from its bets; Enter and Space are turned into the same kind of tap. The dialog adds a
 * close button and is opened through the navigator.
 */
#include "app/games/timer36/timer36_neighbour_dialog.h"

#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_screen_look.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/focus_navigation.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace kavra {

namespace timer36 {

namespace {

using L = Timer36ScreenLook::NeighbourDialog;
constexpr int kFirstSector = 206;

// Edge offsets of the pocket fields, as fractions of W (horizontal) and H (vertical).
enum class Edge { Left, Right, Top, Bottom };
// Each distance runs from the named edge of the track to the same edge of the field.
struct Offset {
    Edge horizontal;
    double x;
    Edge vertical;
    double y;
};

// The order sets the codes: trackFields() numbers these entries from 210 upward, so inserting or
// dropping one shifts the code of all that follow. The 37 entries run clockwise from the lower
// left, along the top, down the right side and back along the bottom.
std::vector<Offset> pocketOffsets() {
    std::vector<Offset> o;
    o.push_back({Edge::Left, 0.003, Edge::Bottom, 0.155});  // 210
    o.push_back({Edge::Left, 0.035, Edge::Bottom, 0.21});   // 211
    for (double left : {0.08, 0.12, 0.165, 0.205, 0.25, 0.295, 0.338, 0.38, 0.425, 0.465, 0.51,
                        0.555, 0.598, 0.64})  // 212..225, top side
        o.push_back({Edge::Left, left, Edge::Top, 0.01});
    o.push_back({Edge::Right, 0.07, Edge::Top, 0.01});      // 226
    o.push_back({Edge::Right, 0.025, Edge::Top, 0.024});    // 227
    o.push_back({Edge::Right, 0.001, Edge::Top, 0.095});    // 228
    o.push_back({Edge::Right, 0.023, Edge::Bottom, 0.03});  // 229
    for (double right : {0.075, 0.117, 0.16, 0.205, 0.25, 0.29, 0.335, 0.378, 0.42, 0.465, 0.51,
                         0.55, 0.595})  // 230..242, bottom side from the right
        o.push_back({Edge::Right, right, Edge::Bottom, 0.012});
    for (double left : {0.12, 0.075, 0.034})  // 243..245
        o.push_back({Edge::Left, left, Edge::Bottom, 0.012});
    o.push_back({Edge::Left, 0.01, Edge::Bottom, 0.075});  // 246
    return o;
}

}  // namespace

// Offsets and sector sizes scale with the screen, while right and bottom offsets are measured from
// the edges of the area. The pocket size is used as it is, without scaling.
std::vector<TrackField> trackFields(QSizeF area, QSizeF screen) {
    const double W = screen.width(), H = screen.height();
    std::vector<TrackField> out;
    // The sector row in the inner box centred in the area: three fixed widths, the fourth
    // takes the rest.
    const QRectF inner(area.width() / 2 - W * L::innerW / 2, area.height() / 2 - H * L::innerH / 2,
                       W * L::innerW, H * L::innerH);
    double x = inner.left();
    constexpr auto& sector = L::sectorW;
    // The lower bound of zero keeps the fourth box from getting a negative width should the first
    // three fill the inner box.
    const double widths[] = {
        W * sector[0], W * sector[1], W * sector[2],
        std::max(0.0, inner.width() - W * (sector[0] + sector[1] + sector[2]))};
    for (int i = 0; i < 4; ++i) {
        out.push_back({kFirstSector + i, QRectF(x, inner.top(), widths[i], inner.height()), false});
        x += widths[i];
    }
    int code = 210;
    for (const Offset& o : pocketOffsets()) {
        // A right or bottom offset also takes off the field's own size, since a box is stored by
        // its top left corner. With W 1920 and an area 1000 wide, code 226 has its right edge at
        // 1000 - 0.07 * 1920 = 865.6.
        const double left =
            o.horizontal == Edge::Left ? W * o.x : area.width() - W * o.x - L::pocketW;
        const double top = o.vertical == Edge::Top ? H * o.y : area.height() - H * o.y - L::pocketH;
        out.push_back({code++, QRectF(left, top, L::pocketW, L::pocketH), true});
    }
    return out;
}

// Pockets are searched before sectors, so a pocket wins where the two overlap; between overlapping
// pockets the one earlier in the list wins. A point outside all fields gives no code.
std::optional<int> trackCodeAt(const std::vector<TrackField>& fields, QPointF point) {
    for (const TrackField& f : fields)
        if (f.pocket && f.box.contains(point)) return f.code;
    for (const TrackField& f : fields)
        if (!f.pocket && f.box.contains(point)) return f.code;
    return std::nullopt;
}

}  // namespace timer36

// --- track -------------------------------------------------------------------------------------

TimerNeighbourTrack::TimerNeighbourTrack(Timer36Controller& controller, AppContext& ctx,
                                         QSizeF screen, QWidget* parent)
    : QWidget(parent), controller_(controller), ctx_(ctx), screen_(screen) {
    setObjectName(QStringLiteral("track"));
    const QSizeF area(screen.width() * Timer36ScreenLook::NeighbourDialog::trackW,
                      screen.height() * Timer36ScreenLook::NeighbourDialog::trackH);
    setFixedSize(area.toSize());
    // The fields are laid out from the widget's own size, which is rounded to whole pixels, so
    // right and bottom offsets start at its real edges. The fixed size must therefore be set
    // first.
    fields_ = timer36::trackFields(QSizeF(size()), screen);
    connect(&controller_, &Timer36Controller::changed, this, qOverload<>(&QWidget::update));
    // The name given to the widget includes the bet on the ringed field, so it has to be renewed
    // when bets change, not only when the ring moves.
    connect(&controller_, &Timer36Controller::changed, this, [this] { ringMoved(); });
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::setOwnRing(this);
    // The ring starts on the first pocket field, where the track starts.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].pocket) {
            ring_ = i;
            break;
        }
    ringMoved();
}

// Zero means that the ring is on no field; it cannot be mistaken for one, as the codes start at
// 206.
int TimerNeighbourTrack::ringCode() const {
    return ring_ < fields_.size() ? fields_[ring_].code : 0;
}

// Both kinds count from 1: code 209 reads "Sector 4" and code 246 "Pocket field 37". A bet on the
// field adds its amount.
QString TimerNeighbourTrack::fieldName(int code) const {
    // Which pocket or sector a field stands for is printed on the track's picture; the client
    // knows the fields by their place.
    QString name = code < 210 ? QStringLiteral("Sector %1").arg(code - 205)
                              : QStringLiteral("Pocket field %1").arg(code - 209);
    if (const games::BetEntry* bet = games::findBet(controller_.bets(), code))
        name += QStringLiteral(", bet ") + QString::number(bet->amount);
    return name;
}

void TimerNeighbourTrack::ringMoved() {
    KeyboardFocus::nameFigure(this, QStringLiteral("Neighbour track, ") + fieldName(ringCode()),
                              QAccessible::Grouping);
    update();
}

void TimerNeighbourTrack::keyPressEvent(QKeyEvent* e) {
    // Qt reports keypad keys with a modifier of their own, so it is masked out and keypad Enter
    // counts as plain. With Ctrl, Alt or Shift held, the key goes to the base class.
    const bool plain = !(e->modifiers() & ~Qt::KeypadModifier);
    if (plain) {
        if (const std::optional<FocusDirection> d = focusDirection(e->key())) {
            // The centres are listed in the order of fields_, so the index picked from them can be
            // used directly as the new ring position.
            std::vector<QPointF> places;
            for (const auto& f : fields_) places.push_back(f.box.center());
            if (const std::optional<size_t> to = pickInDirection(places, ring_, *d)) {
                ring_ = *to;
                ringMoved();
            }
            // The key is accepted even when no field lies that way, so it does not travel on to
            // the parent widget.
            e->accept();
            return;
        }
        // Auto-repeats are accepted but do nothing, so holding the key down taps only once.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            // A tap at the field's centre, through the same press and release as a pointer's.
            if (!e->isAutoRepeat() && ring_ < fields_.size())
                KeyboardFocus::tapAt(this, fields_[ring_].box.center());
            e->accept();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

// The ring is painted only while the widget has focus, so both gaining and losing focus need a
// repaint.
void TimerNeighbourTrack::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void TimerNeighbourTrack::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

// An unknown code gives an empty box, which coinRect() answers with an empty rectangle.
QRectF TimerNeighbourTrack::fieldBox(int code) const {
    for (const auto& f : fields_)
        if (f.code == code) return f.box;
    return {};
}

// A picture is loaded on first use and then kept, and a null one is not tried again. The reference
// leads into the cache, so use it before asking for another picture, as paintEvent() does.
const QPixmap& TimerNeighbourTrack::picture(const QString& asset) {
    auto it = pictures_.find(asset);
    if (it == pictures_.end()) it = pictures_.insert(asset, loadAssetPixmap(asset));
    return *it;
}

// The coin is centred on its field, then moved inward where it would cross the widget's edge: with
// a diameter of 40, a field centre at x 12 puts the coin's centre at 20. The inner std::max keeps
// the upper bound from falling below the lower one, which std::clamp requires.
QRectF TimerNeighbourTrack::coinRect(int code) const {
    const double d = screen_.width() * Timer36ScreenLook::NeighbourDialog::coinW;
    const QRectF box = fieldBox(code);
    if (box.isEmpty()) return {};
    const double x = std::clamp(box.center().x(), d / 2, std::max(d / 2, width() - d / 2));
    const double y = std::clamp(box.center().y(), d / 2, std::max(d / 2, height() - d / 2));
    return QRectF(x - d / 2, y - d / 2, d, d);
}

void TimerNeighbourTrack::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPixmap& track = picture(controller_.variant().look.neighbourTrack);
    if (!track.isNull()) p.drawPixmap(QRectF(rect()), track, QRectF(track.rect()));
    const double W = screen_.width();
    for (const timer36::TrackField& f : fields_) {
        const games::BetEntry* bet = games::findBet(controller_.bets(), f.code);
        if (!bet) continue;
        paint::CoinPainter::Coin coin;
        coin.centre = coinRect(f.code).center();
        coin.diameter = W * Timer36ScreenLook::NeighbourDialog::coinW;
        // The coin holds only a pointer to the cached picture, so it is painted before the next
        // pass asks for another.
        coin.picture = &picture(Timer36Board::coinPicture(bet->amount));
        coin.text = QString::number(bet->amount);
        coin.textSize = Timer36Board::coinTextSize(bet->amount, false, W);
        coin.textWeight = 600;
        coins_.paint(p, coin);
    }
    // The ring is painted after all coins, so that a coin on a nearby field cannot cover it.
    if (hasFocus() && KeyboardFocus::ringVisible() && ring_ < fields_.size()) {
        const timer36::TrackField& f = fields_[ring_];
        QPainterPath ring;
        // Round the coin, where one lies there, so that the ring is not drawn under its face.
        const double side = std::max({f.box.width(), f.box.height(),
                                      W * Timer36ScreenLook::NeighbourDialog::ringLeastW}) +
                            6;
        // A pocket gets a circle: a field of 30 by 24 with a least width of 36 has a ring 42
        // across. A sector's ring follows its box, 3 pixels out on each side.
        QRectF box(0, 0, f.pocket ? side : f.box.width() + 6, f.pocket ? side : f.box.height() + 6);
        box.moveCenter(f.box.center());
        if (f.pocket)
            ring.addEllipse(box);
        else
            ring.addRoundedRect(box, 8, 8);
        KeyboardFocus::paintRing(p, ring);
    }
}

// A press with another button or outside the fields stores no code, which also cancels a left
// press made before it.
void TimerNeighbourTrack::mousePressEvent(QMouseEvent* e) {
    pressed_ =
        e->button() == Qt::LeftButton ? timer36::trackCodeAt(fields_, e->position()) : std::nullopt;
}

void TimerNeighbourTrack::mouseReleaseEvent(QMouseEvent* e) {
    const std::optional<int> code = timer36::trackCodeAt(fields_, e->position());
    // Press and release must hit the same field: pressing 212 and letting go on 213 places
    // nothing. pressed_ is tested by itself because two empty optionals compare equal, and code
    // would then be read without a value.
    const bool tap = pressed_ && code == pressed_ && e->button() == Qt::LeftButton;
    // Cleared before the controller is called, so one press can place at most one bet.
    pressed_.reset();
    if (tap) controller_.activeSingleBet(*code, controller_.selectedChip(), ctx_);
}

// --- dialog ------------------------------------------------------------------------------------

TimerNeighbourDialog::TimerNeighbourDialog(Timer36Controller& controller, AppContext& ctx,
                                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TimerNeighbourDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    const ScreenMetrics& m = screenMetrics();
    // The track's size is a fraction of the screen, so unset metrics would leave it empty; 1920 by
    // 1080 stands in for them.
    const QSizeF screen = m.width > 0 ? QSizeF(m.width, m.height) : QSizeF(1920, 1080);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const QString cancel = QStringLiteral("assets/timer_36/cancel.png");
    auto* close = new ImageButton(cancel, [&ctx, this] { ctx.navigator.closeDialog(this); });
    close->setObjectName(QStringLiteral("close"));
    const QPixmap cancelPicture = loadAssetPixmap(cancel);
    // Drawn at half its own size.
    close->setFixedSize(cancelPicture.isNull()
                            ? QSize(32, 32)
                            : (cancelPicture.deviceIndependentSize() / 2).toSize());
    close_ = close;
    KeyboardFocus::makeControl(close, QStringLiteral("Close"));
    row->addWidget(close);
    column->addLayout(row);
    track_ = new TimerNeighbourTrack(controller, ctx, screen);
    column->addWidget(track_, 0, Qt::AlignHCenter);
    // Focus starts on the track rather than the close button, so the arrow keys move between
    // fields at once.
    KeyboardFocus::setInitialFocus(track_);
    KeyboardFocus::nameFigure(this, QStringLiteral("Neighbour bets"), QAccessible::Dialog);
    // Comes last, when the button and the track are in the layout with their fixed sizes, so that
    // the dialog fits both.
    adjustSize();
}

// The dialog is created without a parent and handed to the navigator, through which its close
// button also closes it.
TimerNeighbourDialog* TimerNeighbourDialog::open(Timer36Controller& controller, AppContext& ctx) {
    auto* dialog = new TimerNeighbourDialog(controller, ctx);
    DialogOptions options;
    options.dismissible = false;
    ctx.navigator.openDialog(dialog, options);
    return dialog;
}

}  // namespace kavra
