/*
 * Builds the table's widgets once, places them for the window's size and copies the game state
 * into them. Taps go out to the controller and do not touch the figures on the screen: the state
 * objects announce a change, scheduleRebuild() queues a rebuild(), and that reads everything anew.
 * relayout() takes its rectangles from ZozErozidScreenLayout and also ends in a rebuild. All
 * widgets have to exist before the first relayout(), which places them without null checks. The
 * wheel alone can be replaced later, when the width changes, and its stacking and covers have to
 * be renewed with it.
 */
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/common/live_banner.h"

#include "app/games/common/exit_popup.h"
#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_history.h"
#include "app/games/zozerozid/zozerozid_keys.h"
#include "app/games/zozerozid/zozerozid_look.h"
#include "app/games/zozerozid/zozerozid_rules.h"
#include "app/games/zozerozid/zozerozid_screen_layouter.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/games/zozerozid/zozerozid_wheel.h"
#include "app/games/zozerozid/zozerozid_widgets.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/box_button.h"
#include "ui/gif_widget.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/text_widget.h"

#include <QPointer>
#include <QResizeEvent>
#include <cmath>

namespace kavra {

namespace {

using L = ZozErozidLook;

// The size passed in when the timer text is made is only a start: relayout() replaces the whole
// style with one sized to the time box.
TextStyle digitalStyle(double size) {
    TextStyle s;
    s.family = QStringLiteral("digital");
    s.size = size;
    s.weight = 700;
    s.color = zoz::ZozErozidColor::textColorBrown;
    s.alignment = Qt::AlignCenter;
    s.maxLines = 1;
    s.shadow = true;
    return s;
}

// Copies four coins, first to first + 3. The list must reach that far, since nothing checks the
// end: the trays ask for 0 and 4, so coins() needs at least eight entries.
std::vector<games::CoinModel> chipsFrom(size_t first) {
    const auto& all = ZozErozidController::coins();
    return {all.begin() + static_cast<std::ptrdiff_t>(first),
            all.begin() + static_cast<std::ptrdiff_t>(first + 4)};
}

// The winner's box: a dark red gradient in an amber frame.
CustomContainer::Look winnerBoxLook() {
    QLinearGradient g;
    g.setColorAt(0, QColor(0x5D, 0x10, 0x10));
    g.setColorAt(1, QColor(0x1A, 0x05, 0x05));
    const int r = L::winnerBoxRadius;
    return {Qt::AlignCenter,    {},        g,    {r, r, r, r}, QColor(0xFF, 0xC1, 0x07),
            L::winnerBoxBorder, QString(), false};
}

// "Exit": its picture, rounded on its outer corners.
CustomContainer::Look exitLook() {
    const int r = L::exitRadius;
    return {Qt::AlignCenter,
            {},
            std::nullopt,
            {r, 0, 0, r},
            Qt::transparent,
            0,
            QStringLiteral("assets/zoz_erozid/right.png"),
            true};
}

// Carries no size of its own. relayout() copies the style back from the widget and fills in the
// size alone, so the family, colour and alignment are set just here.
TextStyle messageStyle() {
    TextStyle m;
    m.family = QStringLiteral("japanese");
    m.color = Qt::black;
    m.alignment = Qt::AlignCenter;
    m.maxLines = 1;
    return m;
}

TextStyle boldText(double size) {
    SmallText::Options o;
    o.size = size;
    o.weight = L::valueWeight;
    return SmallText::styleFor(o);
}

}  // namespace

// The order of the steps matters. buildWheel() stacks the wheel under the score word, so the top
// band must be there first, and coverWheel() needs the cells, buttons and boxes that hide parts of
// the wheel. relayout() and rebuild() then touch nearly all of these widgets, so they follow the
// building.
ZozErozid::ZozErozid(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), controller_(ctx.states.get<ZozErozidController>()) {
    setObjectName(QStringLiteral("ZozErozid"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    // Made in the order they stack, bottom first; laid out in relayout().
    background_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/home_bg_fun.png"), this,
                                  ImageWidget::Fit::Cover);
    buildTopBand();
    buildMiddleBand();
    buildBottomBar();
    buildWheel();
    coverWheel();
    // The wheel was pushed down below the bands, so the background is sent to the very bottom to
    // stay under it.
    background_->lower();

    // Every notification asks for one rebuild; several in one turn of the event loop make one.
    connect(&controller_, &ZozErozidController::changed, this, &ZozErozid::scheduleRebuild);
    connect(&ctx.states.get<FunLastResultViewModel>(), &FunLastResultViewModel::changed, this,
            &ZozErozid::scheduleRebuild);
    connect(&ctx.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this,
            &ZozErozid::scheduleRebuild);
    // builtForWidth_ is still 0 here and the width counts as at least 1, so this first pass always
    // compares the wheel's diameter with the one this width calls for.
    relayout();
    setUpZozErozidKeys(*this, controller_);
    rebuild();
    new games::LiveBanner(controller_, this);

    // Entering: the live channel, and the last result shown at once without speech.
    controller_.connectToServer(ctx_);
    controller_.requestLastResult(false, ctx_);
}

// The value texts are children of their boxes, not of the screen. They move, hide and stack with
// the box, and relayout() gives them the box's own rectangle, starting at 0, 0.
void ZozErozid::buildTopBand() {
    scoreWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/score_word.png"), this,
                                 ImageWidget::Fit::Contain);
    scoreBox_ = new GifWidget(QStringLiteral("assets/rectangle_fun.gif"), this);
    scoreValue_ = new SmallText(QString(), {}, scoreBox_);
    timeWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/time_word.png"), this,
                                ImageWidget::Fit::Contain);
    timerBlink_ = new GifWidget(QStringLiteral("assets/blink_gif.gif"), this);
    timeBox_ = new GifWidget(QStringLiteral("assets/rectangle_fun.gif"), this);
    timeValue_ = new TextWidget(QString(), digitalStyle(L::timeTextStart), timeBox_);
    winnerWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/winner_word.png"), this,
                                  ImageWidget::Fit::Contain);
    winnerBox_ = new CustomContainer(winnerBoxLook());
    // The container is made without a parent, so it is handed to the screen here, which then
    // deletes it with the other children.
    winnerBox_->setParent(this);
    winnerValue_ = new SmallText(QString(), {}, winnerBox_);
    lastDataWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/last_data_word.png"), this,
                                    ImageWidget::Fit::Contain);
    lastData_ = new ZozLastData(this);
}

void ZozErozid::buildMiddleBand() {
    // The trays and buttons. A chip can be chosen at any time.
    const auto chooseChip = [this](int v) {
        // Only the sound and the controller's choice are handled here. The yellow frame around the
        // chip comes later, when rebuild() passes selectedCoin() to both trays.
        ctx_.audio.playSpinMusic(QString::fromLatin1(ZozErozidController::kChipSound));
        controller_.setSelectedCoin(v);
    };
    // The empty chip size is filled by setChipSize() in relayout(). The first four coins go left
    // and the next four right, and both trays share one handler, which receives the chip's value
    // and not its place.
    trays_[0] = new ZozChipTray(chipsFrom(0), ZozChipTray::Side::Left, {}, chooseChip, this);
    trays_[0]->setObjectName(QStringLiteral("leftTray"));
    trays_[1] = new ZozChipTray(chipsFrom(4), ZozChipTray::Side::Right, {}, chooseChip, this);
    trays_[1]->setObjectName(QStringLiteral("rightTray"));
    // The 1 by 1 size is only a placeholder for the three blinking buttons. relayout() gives them
    // their real size through fixAt.
    take_ = new BlinkingTakeOption({1, 1}, false, QStringLiteral("left"), ctx_.timers, this);
    take_->setOnTap([this] { controller_.takeAmount(ctx_); });
    cancel_ = new BlinkingCancelRepeat({1, 1}, false, ctx_.timers, this);
    cancel_->setOnTap([this] { tapCancel(); });
    history_ = new ImageButton(
        QStringLiteral("assets/info.png"), [this] { openHistory(); }, this);
    betOk_ = new BlinkingTakeOption({1, 1}, false, QStringLiteral("right"), ctx_.timers, this);
    betOk_->setOnTap([this] { tapBetOk(); });
}

void ZozErozid::buildBottomBar() {
    for (size_t i = 0; i < cells_.size(); ++i) {
        // The number comes from the controller's list, so a cell's index need not equal its
        // number. The tap handler captures n by value because the loop variable is gone by the
        // time of a tap.
        const int n = ZozErozidController::numbers()[i];
        cells_[i] = new ZozNumberCell(n, this);
        cells_[i]->setOnTap([this, n] { tapNumber(n); });
    }
    totalBox_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/left.png"), this);
    totalValue_ = new SmallText(QString(), {}, totalBox_);
    messageBox_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/bottom_big.png"), this);
    // The message line also carries the captions: off the number cells and the wheel.
    messageBox_->setObjectName(QStringLiteral("captionPlace"));
    messageValue_ = new TextWidget(QString(), messageStyle(), messageBox_);
    auto* exit = new CustomContainer(
        exitLook(), new SmallText(QStringLiteral("Exit"), {}), [this] { openExitConfirmation(); },
        this);
    exit->setObjectName(QStringLiteral("exit"));
    exit_ = exit;
}

// The wheel is made after the bands and controls, so by default it would lie over them and take
// their taps. The stackUnder() calls below put it back beneath.
void ZozErozid::buildWheel() {
    // The wheel and what lies over it, then the decorations over everything in the band.
    wheel_ = makeWheel(
        ZozErozidScreenLayout::wheelDiameter(std::max(1, ctx_.navigator.stack().width())));
    centreStill_ = new ImageWidget(QStringLiteral("assets/static_coin.png"), this);
    centreGif_ = new GifWidget(QStringLiteral("assets/vdo/main.gif"), this);
    for (QWidget* c : {static_cast<QWidget*>(centreStill_), static_cast<QWidget*>(centreGif_)})
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The marker is not restacked below, so it stays over the bands and buttons made before it. It
    // therefore lets mouse events through.
    marker_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/scorpio.png"), this,
                              ImageWidget::Fit::Contain);
    marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The wheel lies under the bands and controls.
    wheel_->stackUnder(scoreWord_);
    // stackUnder() puts a widget directly below the score word, so a later call ends up above an
    // earlier one. From the bottom this gives the wheel, the still centre and the animated centre;
    // swapping the calls would let the wheel cover its own centre.
    centreStill_->stackUnder(scoreWord_);
    centreGif_->stackUnder(scoreWord_);
    treasure_ = new GifWidget(QStringLiteral("assets/treasure_box_fun.gif"), this);
    // The layout gives this picture the full width of the window. If it took mouse events,
    // whatever lies under it in the middle band could no longer be tapped.
    treasure_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (auto& s : stars_) s = new BlinkingStar(ctx_.timers, this);
}

ZozErozid::~ZozErozid() {
    // The live channel belongs to the visit: however the page goes (the exit question, a
    // session end), its connection goes with it. The controller keeps its bets and timers.
    controller_.disConnectToServer();
}

// Searches by number, since the places follow the controller's list. A number that no cell carries
// gives null, which the caller has to check.
ZozNumberCell* ZozErozid::cell(int number) const {
    for (ZozNumberCell* c : cells_)
        if (c->number() == number) return c;
    return nullptr;
}

void ZozErozid::resizeEvent(QResizeEvent*) {
    relayout();
}

// Rebuilds at once and not through the queue, so the page is painted with the current state from
// its first frame, whatever changed while it was hidden.
void ZozErozid::showEvent(QShowEvent*) {
    rebuild();
}

void ZozErozid::coverWheel() {
    // The controls over the wheel whose pictures are opaque inside their edges: the number
    // cells, the bottom bar's boxes, the buttons of the middle band, the treasure chests and
    // the still centre. A turning frame leaves out what they hide.
    std::vector<ZozErozidWheel::Cover> covers;
    // Stores a function and not a finished region, so the wheel can ask for the area as it is at
    // that moment, after a resize or a change of picture. The QPointer turns null if the control
    // is deleted first, and the cover then hides nothing.
    const auto cover = [&covers](auto* control) {
        covers.push_back({control, [control = QPointer(control)] {
                              return control ? control->opaqueArea() : QRegion();
                          }});
    };
    for (ZozNumberCell* cell : cells_) cover(cell);
    // The list needs one element type, so the history button is cast to its image base.
    for (ImageWidget* picture :
         {totalBox_, messageBox_, static_cast<ImageWidget*>(history_), centreStill_})
        cover(picture);
    for (BlinkingButton* button : {take_, cancel_, betOk_}) cover(button);
    cover(treasure_);
    wheel_->setCovers(std::move(covers));
}

// The new wheel has neither covers nor its final place in the stack. Both callers add these:
// buildWheel() together with the constructor, and relayout().
ZozErozidWheel* ZozErozid::makeWheel(double diameter) {
    auto* wheel = new ZozErozidWheel(controller_, ctx_.timers, diameter, anim::steadyClock(), this);
    // Right over the background, which it paints where its face leaves off.
    wheel->setUnderlay(background_);
    return wheel;
}

// Runs on each resize and once from the constructor. The wheel is settled first because the layout
// centres it by its real widget size, and the boxes are placed before the texts that fill them.
void ZozErozid::relayout() {
    // At least one pixel each way, so the shares of the window never start from a zero or negative
    // size.
    const QSizeF screen(std::max(1, width()), std::max(1, height()));
    background_->setGeometry(rect());
    // The wheel is sized once for the width it was made at; a new width makes it again.
    if (std::abs(builtForWidth_ - screen.width()) > 0.5) {
        builtForWidth_ = screen.width();
        const double d = ZozErozidScreenLayout::wheelDiameter(screen.width());
        // A second check, on the diameter itself: if the wheel was made for a width of 1280 and
        // the window really has 1280, the width test passes the first time but the wheel is kept.
        if (std::abs(wheel_->diameter() - d) > 0.5) {
            auto* fresh = makeWheel(d);
            // The old wheel must still be alive here, since its place in the stack is handed to
            // the new one. After the delete, a pointer taken earlier from wheel() is no longer
            // valid, so callers should ask for it again.
            fresh->stackUnder(wheel_);
            delete wheel_;
            wheel_ = fresh;
            // Covers belong to one wheel object, so the new one gets its own. The show() after it
            // is needed because a child added to a visible parent stays hidden until it is shown.
            coverWheel();
            wheel_->show();
        }
    }
    ZozErozidScreenLayout::Input in{screen, wheel_->size(), {}};
    // Stars placed from the right edge need their own width to find their left corner, so the real
    // widths go into the input.
    for (size_t i = 0; i < stars_.size(); ++i) in.starWidths[i] = stars_[i]->width();
    const ZozErozidScreenLayout l = ZozErozidScreenLayout::of(in);

    wheel_->move(l.wheel);
    centreStill_->setGeometry(l.centre);
    centreGif_->setGeometry(l.centre);
    marker_->setGeometry(l.marker);

    // Top band.
    scoreWord_->setGeometry(l.scoreWord);
    scoreBox_->setGeometry(l.scoreBox);
    timeWord_->setGeometry(l.timeWord);
    timeBox_->setGeometry(l.timeBox);
    timerBlink_->setGeometry(l.timerBlink);
    // The blink picture reaches out past the time box on all four sides. Under the box only its
    // rim shows; over it, it would cover the digits.
    timerBlink_->stackUnder(timeBox_);
    winnerWord_->setGeometry(l.winnerWord);
    winnerBox_->setGeometry(l.winnerBox);
    lastDataWord_->setGeometry(l.lastDataWord);
    lastData_->setGeometry(l.lastData);
    // Has to follow the boxes' setGeometry() above, because it reads their new size.
    for (QWidget* v : {static_cast<QWidget*>(scoreValue_), static_cast<QWidget*>(timeValue_),
                       static_cast<QWidget*>(winnerValue_)})
        v->setGeometry(v->parentWidget()->rect());
    scoreValue_->setStyle(boldText(l.valueText));
    winnerValue_->setStyle(boldText(l.valueText));
    timeValue_->setStyle(digitalStyle(l.timeText));

    // Middle band.
    for (size_t i = 0; i < trays_.size(); ++i) {
        trays_[i]->setChipSize(l.chip);
        trays_[i]->setGeometry(l.trays[i]);
    }
    // setFixedSize() sets the minimum and maximum size together, so the button takes the layout's
    // size whatever limits it had before. setGeometry() alone would be held back by them.
    const auto fixAt = [](QWidget* w, const QRect& r) {
        w->setFixedSize(r.size());
        w->move(r.topLeft());
    };
    fixAt(take_, l.take);
    fixAt(cancel_, l.cancel);
    fixAt(betOk_, l.betOk);
    history_->setGeometry(l.history);
    treasure_->setGeometry(l.treasure);
    for (size_t i = 0; i < stars_.size(); ++i) stars_[i]->move(l.stars[i]);

    // Number cells and the bottom bar.
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i]->setGeometry(l.cells[i]);
    totalBox_->setGeometry(l.totalBox);
    totalValue_->setGeometry(totalBox_->rect());
    totalValue_->setStyle(boldText(l.barText));
    messageBox_->setGeometry(l.messageBox);
    // This rectangle is already in the message box's own frame, so it is used without adding the
    // box's position.
    messageValue_->setGeometry(l.messageText);
    // Starts from the style in use and changes only the size, so the rest of messageStyle() is
    // kept.
    TextStyle m = messageValue_->style();
    m.size = l.messageTextSize;
    messageValue_->setStyle(m);
    exit_->setGeometry(l.exit);
    // The container was given its label at construction and exit_ is a plain QWidget here, so the
    // label is found by its type.
    if (auto* t = exit_->findChild<SmallText*>()) t->setStyle(boldText(l.barText));
    rebuild();
}

// The first change sets the flag and queues the call; with three changes in one turn, the other
// two return at the test. The screen is the context of the queued call, so Qt drops it if the page
// is destroyed before it runs.
void ZozErozid::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void ZozErozid::rebuild() {
    // Cleared before anything is read, so a change that arrives during the rebuild queues another
    // one instead of being lost. A direct call clears it too; a call already queued still runs and
    // simply reads the state again.
    rebuildPending_ = false;
    const auto& results = ctx_.states.get<FunLastResultViewModel>();
    const auto& profile = ctx_.states.get<ProfileViewModel>();
    const ZozErozidController& c = controller_;

    scoreValue_->setText(zoz::scoreText(profile.walletText()));
    timeValue_->setText(zoz::timerText(c.timerStatus(), c.timerBetTime()));
    timerBlink_->setVisible(c.timerBlink());
    winnerValue_->setText(QString::number(results.winAmount()));
    // Results without a number are left out rather than shown as 0. The order is kept, since
    // ZozLastData takes the first entry as the newest.
    std::vector<qint64> numbers;
    for (const auto& r : results.results())
        if (r.number) numbers.push_back(*r.number);
    lastData_->setNumbers(std::move(numbers));

    // Both centre pictures share one rectangle, so exactly one of them is visible at a time.
    centreGif_->setVisible(c.centerGif());
    centreStill_->setVisible(!c.centerGif());

    // Both trays get the same value; a tray that has no chip of that value draws no frame.
    for (ZozChipTray* t : trays_) t->setSelected(c.selectedCoin());
    const bool hasBets = !c.bets().empty();
    // A take on its way says so on the message line; the button stops calling for a tap.
    take_->setBlinking(zoz::takeBlinks(results.winAmount(), results.showResult()) &&
                       !c.takeInFlight());
    // One rule drives both buttons, so "Cancel Bet" and "Bet Ok" start and stop blinking together.
    const bool blink = zoz::cancelOrBetOkBlinks(hasBets, c.betsLocked(), c.acceptPending());
    cancel_->setBlinking(blink);
    betOk_->setBlinking(blink);

    for (ZozNumberCell* cell : cells_) {
        const int n = cell->number();
        // No value and an amount of 0 are different to the cell: with 0 it still has a bet record
        // and a green tile, without a value the tile is orange.
        cell->setAmount(c.hasBetOn(n) ? std::optional<qint64>(c.amountOn(n)) : std::nullopt);
        cell->setHighlighted(zoz::cellHighlighted(n, results.winNumber(), results.showResult()));
    }
    totalValue_->setText(QString::number(c.totalBet()));
    messageValue_->setText(zoz::bottomMessage(c.message()));
    // The figures as a screen reader reads them.
    KeyboardFocus::nameFigure(scoreBox_, QStringLiteral("Score ") + scoreValue_->text());
    KeyboardFocus::nameFigure(timeBox_, QStringLiteral("Time ") + timeValue_->text(),
                              QAccessible::Clock);
    KeyboardFocus::nameFigure(winnerBox_, QStringLiteral("Winner ") + winnerValue_->text());
    KeyboardFocus::nameFigure(
        lastData_,
        QStringLiteral("Last data ") + lastData_->shownLeftToRight().join(QStringLiteral(", ")));
    KeyboardFocus::nameFigure(totalBox_, QStringLiteral("Total bet ") + totalValue_->text());
    nameZozErozidFigures(*this, c);
}

// A tap that the rules refuse ends before the controller is touched. A tap that passes places the
// chip selected at this moment on the number.
void ZozErozid::tapNumber(int number) {
    if (!zoz::numberTapAllowed(controller_.timerStatus(), controller_.timerBetTime(),
                               controller_.betsLocked()))
        return;
    controller_.isBoolAccept(true);
    controller_.activeFunBet(number, controller_.selectedCoin(), ctx_);
}

// Asks a rule that looks at the bets and the lock, not at whether the button is blinking at the
// time.
void ZozErozid::tapCancel() {
    if (!zoz::cancelOrBetOkActs(!controller_.bets().empty(), controller_.betsLocked())) return;
    controller_.clearAll(ctx_);
}

void ZozErozid::tapBetOk() {
    controller_.sendBetsNow(ctx_);
}

// Going back does not leave the page by itself: it opens the question, and the table is left only
// from the "yes" handler.
bool ZozErozid::onBackRequested() {
    openExitConfirmation();
    return true;
}

void ZozErozid::openExitConfirmation() {
    games::ExitPopUpLook look;
    look.message = QString::fromLatin1(kExitQuestion);
    look.background = QStringLiteral("assets/zoz_erozid/close_bg.png");
    look.yesPicture = QStringLiteral("assets/timer_36/yes_btn.png");
    look.noPicture = QStringLiteral("assets/timer_36/no_btn.png");
    // The button's width follows the navigator's stack, rounded to a whole pixel, while its height
    // is fixed.
    const int w = static_cast<int>(std::lround(ctx_.navigator.stack().width() * L::exitButtonW));
    look.buttonSize = QSize(w, L::exitButtonH);
    // The question goes away before the lobby opens over the table (it is deleted later).
    auto popup = std::make_shared<QPointer<QWidget>>();
    *popup = games::ExitPopUp::open(ctx_, std::move(look), [this, popup] {
        // The handler is built before open() has returned the popup, so it holds a shared slot
        // that is filled by the assignment. The slot is a QPointer: it reads null once the popup
        // is gone, closing is then skipped and the table is still left. It does not own the popup,
        // so the two do not keep each other alive.
        if (*popup) ctx_.navigator.closeDialog(*popup);
        controller_.leaveTable(ctx_);
    });
    (*popup)->setObjectName(QStringLiteral("ZozExitConfirmation"));
    // The slot stores a plain QWidget, so the cast restores the popup's type for the controller.
    controller_.leaveQuestionOpened(qobject_cast<games::ExitPopUp*>(popup->data()));
}

void ZozErozid::openHistory() {
    DialogOptions options;
    options.barrier = Barrier::Dimmed;
    options.dismissible = true;
    ctx_.navigator.openDialog(new ZozErozidGameHistory(ctx_), options);
}

// This and the getters below return the text on the widget, not the controller's state, so after a
// change they show the old figure until the queued rebuild has run.
QString ZozErozid::scoreText() const {
    return scoreValue_->text();
}
QString ZozErozid::timerText() const {
    return timeValue_->text();
}
QString ZozErozid::winnerText() const {
    return winnerValue_->text();
}
QString ZozErozid::bottomText() const {
    return messageValue_->text();
}
QString ZozErozid::totalText() const {
    return totalValue_->text();
}

}  // namespace kavra
