/*
 * Builds the row of controls along the foot of the table screen and keeps it in step with the
 * game. The constructor creates the widgets once, sized from the given screen, and wires their
 * taps to the controller or to the callbacks in Actions. After that a change in the controller or
 * the profile leads to refresh(), which reads both afresh and sets texts, pictures and visibility.
 * Taps call the controller and do not touch the widgets themselves, so what the bar shows changes
 * through refresh(). The remove, double and repeat places are slots that shrink when their button
 * is hidden.
 */
#include "app/games/timer36/timer36_bottom_bar.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_screen_look.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/typed_registry.h"
#include "ui/children_mask.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/text_widget.h"
#include "ui/widgets/circular_percent_indicator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kavra {

using timer36::ScreenControls;
using timer36::ScreenState;

namespace {

// The value is read as alpha, red, green, blue: FF is opaque, then 11, 06 and 4E give red 17,
// green 6, blue 78.
const QColor kLabelBlue = QColor::fromRgba(0xFF11064E);
using L = Timer36ScreenLook::BottomBar;

const char* kRemove = "assets/timer_36/remove.png";
const char* kDouble = "assets/timer_36/double.png";
// This picture and the next share one slot; refresh() picks between them.
const char* kRepeat = "assets/timer_36/repeat.png";
const char* kClear = "assets/timer_36/clear_bet.png";

QString asset(const char* path) {
    return QString::fromLatin1(path);
}

}  // namespace

// --- slot --------------------------------------------------------------------------------------

Timer36BarSlot::Timer36BarSlot(const QString& picture, QSize shownSize, QSize emptySize,
                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), shownSize_(shownSize), emptySize_(emptySize) {
    // The button is a child of the slot without a layout, so it stays at the slot's top left
    // corner and needs its own fixed size. The slot starts empty until the first refresh()
    // decides.
    button_ = new ImageButton(picture, std::move(onTap), this);
    button_->setFixedSize(shownSize);
    setShown(false);
}

// Hiding the button alone would leave the slot at full size, so both change together. The bar
// passes two sizes of equal width, which means that emptying a slot changes its height but does
// not move its neighbours sideways.
void Timer36BarSlot::setShown(bool shown) {
    button_->setVisible(shown);
    setFixedSize(shown ? shownSize_ : emptySize_);
}

void Timer36BarSlot::setPicture(const QString& picture) {
    // refresh() calls this on every notification, mostly with the picture already in place, so an
    // unchanged one is not set again.
    if (button_->asset() != picture) button_->setAsset(picture);
}

bool Timer36BarSlot::shown() const {
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false while
    // the bar or its window is not on screen yet.
    return !button_->isHidden();
}

// --- bar ---------------------------------------------------------------------------------------

Timer36BottomBar::Timer36BottomBar(Timer36Controller& controller, AppContext& ctx, QSizeF screen,
                                   Actions actions, QWidget* parent)
    : QWidget(parent), controller_(controller), ctx_(ctx), screen_(screen) {
    setObjectName(QStringLiteral("bottomBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    const double W = screen.width(), H = screen.height();
    // An empty slot differs from a full one in height only. Both sizes are rounded to whole pixels
    // here once, and refresh() just switches between them.
    const QSize buttonSize = QSizeF(W * L::buttonW, H * L::buttonH).toSize();
    const QSize emptySize = QSizeF(W * L::buttonW, H * L::emptyH).toSize();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(0);
    // Puts a stretch before each item; with the one added after the last item, spare width is
    // shared equally between the gaps and both ends. Items stand on a common lower edge, whatever
    // their height.
    const auto add = [row](QWidget* w) {
        row->addStretch(1);
        row->addWidget(w, 0, Qt::AlignBottom);
    };

    // The neighbour button stands above the balance box.
    auto* first = new QWidget;
    auto* firstColumn = new QVBoxLayout(first);
    firstColumn->setContentsMargins(0, 0, 0, 0);
    firstColumn->setSpacing(4);
    // The callbacks in actions are moved out, so each can be used only once here.
    auto* neighbour = new ImageButton(QStringLiteral("assets/timer_36/neighbour.png"),
                                      std::move(actions.neighbour));
    neighbour->setObjectName(QStringLiteral("neighbour"));
    neighbour->setFixedSize(QSizeF(W * L::neighbourW, H * L::neighbourH).toSize());
    neighbour_ = neighbour;
    firstColumn->addWidget(neighbour, 0, Qt::AlignHCenter);
    firstColumn->addWidget(infoBox(QStringLiteral("POINT BALANCE"), balance_));
    add(first);
    add(infoBox(QStringLiteral("NAME"), name_));

    remove_ = new Timer36BarSlot(asset(kRemove), buttonSize, emptySize,
                                 [this] { controller_.enterRemoveMode(); });
    double_ = new Timer36BarSlot(asset(kDouble), buttonSize, emptySize,
                                 [this] { controller_.doubleAllBets(ctx_); });
    // One handler serves both meanings. It reads repeatPlace_ at the moment of the tap, and does
    // nothing when the place is Empty.
    repeat_ = new Timer36BarSlot(asset(kRepeat), buttonSize, emptySize, [this] {
        // The place shows repeat or clear; the tap does what the picture says.
        if (repeatPlace_ == ScreenControls::RepeatPlace::Repeat)
            controller_.repeatBet(ctx_);
        else if (repeatPlace_ == ScreenControls::RepeatPlace::Clear)
            controller_.clearAll(ctx_);
    });
    remove_->setObjectName(QStringLiteral("remove"));
    double_->setObjectName(QStringLiteral("double"));
    repeat_->setObjectName(QStringLiteral("repeatClear"));
    add(remove_);
    add(double_);
    add(repeat_);

    auto* history = new ImageButton(QStringLiteral("assets/timer_36/game_history.png"),
                                    std::move(actions.history));
    history->setObjectName(QStringLiteral("history"));
    history->setFixedSize(buttonSize);
    history_ = history;
    add(history);

    // Timer column: "Time Left:" and the seconds, the ring on its watch face, the leave button.
    auto* timer = new QWidget;
    auto* timerColumn = new QVBoxLayout(timer);
    timerColumn->setContentsMargins(0, 0, 0, 0);
    timerColumn->setSpacing(2);
    TextStyle timeStyle;
    timeStyle.weight = 700;
    timeStyle.size = W * L::timeTextW;
    timeStyle.alignment = Qt::AlignCenter;
    time_ = new TextWidget(QString(), timeStyle);
    time_->setObjectName(QStringLiteral("timeLeft"));
    timerColumn->addWidget(time_);
    const Timer36Look& look = controller_.variant().look;
    auto* watch = new ImageWidget(look.watchFace);
    watch->setObjectName(QStringLiteral("watch"));
    watch->setFixedSize(QSizeF(W * L::watchW, W * L::watchW).toSize());
    // Line width and radius are W divided by a constant, so a larger constant gives a thinner or
    // smaller ring. The starting colour and fraction last until refresh() sets them.
    ring_ = new CircularPercentIndicator(timer36::ringColour(0, look), W / L::ringLineParts, 0,
                                         W / L::ringRadiusParts, watch);
    ring_->setObjectName(QStringLiteral("ring"));
    // The ring is a child of the watch face but in no layout, so it is centred by hand. As a child
    // it also disappears with the watch.
    ring_->move((watch->width() - ring_->width()) / 2, (watch->height() - ring_->height()) / 2);
    watch_ = watch;
    // widget policies are returned by value, so the changed copy has to be set back. Without it
    // the column would close up whenever refresh() hides the watch.
    QSizePolicy keepPlace = watch->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    watch->setSizePolicy(keepPlace);
    // The text is emptied, not hidden, outside betting; the fixed height keeps its line in place.
    time_->setFixedHeight(static_cast<int>(timeStyle.size * 1.6));
    timerColumn->addWidget(watch, 0, Qt::AlignHCenter);
    auto* leave = new ImageButton(QStringLiteral("assets/timer_36/leave_table.png"),
                                  std::move(actions.leave));
    leave->setObjectName(QStringLiteral("leave"));
    leave->setFixedSize(QSizeF(W * L::leaveW, W * L::leaveHW).toSize());
    leave_ = leave;
    timerColumn->addWidget(leave, 0, Qt::AlignHCenter);
    add(timer);
    row->addStretch(1);
    // The bar spans the width, but only its items take taps: the board's lower band reaches
    // down between and above them.
    new ChildrenMask(*this);

    connect(&controller_, &Timer36Controller::changed, this, &Timer36BottomBar::refresh);
    connect(&ctx_.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this,
            &Timer36BottomBar::refresh);
    // Must come after all widgets exist, since it uses them without checks.
    refresh();
}

// Returns the box and hands its value label back through the reference, which is how balance_ and
// name_ get set. The layout makes the labels children of the box, and the caller's layout takes
// the box.
QWidget* Timer36BottomBar::infoBox(const QString& label, TextWidget*& value) {
    const double W = screen_.width(), H = screen_.height();
    auto* box = new ImageWidget(QStringLiteral("assets/timer_36/button_bg.png"));
    box->setFixedSize(QSizeF(W * L::infoBoxW, H * L::infoBoxH).toSize());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    TextStyle labelStyle;
    labelStyle.color = kLabelBlue;
    labelStyle.weight = 900;
    labelStyle.size = W * L::infoTextW;
    labelStyle.alignment = Qt::AlignCenter;
    labelStyle.maxLines = 1;
    TextStyle valueStyle = labelStyle;
    valueStyle.color = Qt::white;
    valueStyle.weight = 700;
    column->addWidget(new TextWidget(label, labelStyle));
    value = new TextWidget(QString(), valueStyle);
    column->addWidget(value);
    return box;
}

QString Timer36BottomBar::balanceText() const {
    return balance_->text();
}
QString Timer36BottomBar::timeText() const {
    return time_->text();
}

// Safe to repeat at any time, as nothing is carried over from the previous call.
void Timer36BottomBar::refresh() {
    const ProfileViewModel& profile = ctx_.states.get<ProfileViewModel>();
    balance_->setText(profile.walletText());
    name_->setText(profile.userName());

    const ScreenControls c =
        ScreenControls::of(controller_.variant(), ScreenState::of(controller_));
    remove_->setShown(c.remove);
    double_->setShown(c.doubleAll);
    // Stored before the picture is set, so that a tap does what the picture shows. An Empty place
    // gets the repeat picture, unseen because its slot is hidden.
    repeatPlace_ = c.repeatPlace;
    repeat_->setShown(c.repeatPlace != ScreenControls::RepeatPlace::Empty);
    repeat_->setPicture(
        asset(c.repeatPlace == ScreenControls::RepeatPlace::Clear ? kClear : kRepeat));

    // The text and the ring only while betting; their places stay so the bar does not jump.
    const int seconds = controller_.timerBetTime();
    const Timer36Look& look = controller_.variant().look;
    // With 12 seconds left this reads "Time Left:12".
    time_->setText(c.timer ? QStringLiteral("Time Left:") + QString::number(seconds) : QString());
    // The figures as a screen reader reads them.
    balance_->setAccessibleName(QStringLiteral("Point balance ") + balance_->text());
    name_->setAccessibleName(QStringLiteral("Name ") + name_->text());
    KeyboardFocus::nameFigure(
        watch_, c.timer ? QStringLiteral("Time left %1").arg(seconds) : QStringLiteral("Waiting"),
        QAccessible::Clock);
    // The same button changes its meaning, so its spoken name has to follow the picture.
    KeyboardFocus::makeControl(repeat_->button(),
                               c.repeatPlace == ScreenControls::RepeatPlace::Clear
                                   ? QStringLiteral("Clear")
                                   : QStringLiteral("Repeat"));
    watch_->setVisible(c.timer);
    // While the watch is hidden the ring keeps its last values; they are replaced when betting
    // opens again.
    if (c.timer) {
        ring_->setPercent(timer36::ringFraction(seconds, look));
        ring_->setProgressColor(timer36::ringColour(seconds, look));
    }
}

}  // namespace kavra
