#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/common/live_banner.h"

#include "app/games/common/exit_popup.h"
#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_history.h"
#include "app/games/zozerozid/zozerozid_keys.h"
#include "app/games/zozerozid/zozerozid_rules.h"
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

// Fractions of the screen width W and height H.
constexpr double kWheelDiameterW = 1 / 1.5;
constexpr double kWheelBandW = 1 / 3.35;  // the wheel's centre lies at the foot of its band
constexpr double kCentreW = 1 / 9.0, kCentreH = 1 / 5.0;
constexpr double kMarkerW = 1 / 32.0, kMarkerHW = 1 / 30.0;
constexpr double kBandTopH = 1 / 2.9, kBandH = 1 / 2.4;
constexpr double kTrayW = 1 / 5.0, kTrayH = 0.125;
constexpr double kChipW = 1 / 22.0, kChipH = 1 / 12.0;
constexpr double kTakeW = 0.1, kTakeH = 0.045, kCancelW = 0.14, kCancelH = 0.045;
constexpr double kInfoW = 0.05, kInfoH = 0.055, kBetOkW = 0.1, kBetOkH = 0.042;
constexpr double kTreasureH = 1 / 2.6, kTreasureBelowBandH = 0.02;
constexpr double kTileW = 1 / 17.0, kTileHW = 1 / 24.0;
constexpr double kBottomBarH = 1 / 14.5, kMessageW = 1 / 1.65;
// The seven stars: (from the left or from the right, share of W) and top (share of H).
struct StarPlace {
    bool fromRight;
    double x;
    double top;
};
constexpr StarPlace kStars[7] = {{false, 1 / 2.4, 1 / 2.15},  {false, 1 / 2.8, 1 / 2.2},
                                 {true, 1 / 3.0, 1 / 2.6},    {false, 1 / 3.0, 1 / 2.6},
                                 {true, 1 / 3.3, 1 / 2.15},   {false, 1 / 3.3, 1 / 2.15},
                                 {false, 1 / 2.105, 1 / 1.68}};

QRect rectAt(double x, double y, double w, double h) {
    return QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                 static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
}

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

std::vector<games::CoinModel> chipsFrom(size_t first) {
    const auto& all = ZozErozidController::coins();
    return {all.begin() + static_cast<std::ptrdiff_t>(first),
            all.begin() + static_cast<std::ptrdiff_t>(first + 4)};
}

}  // namespace

ZozErozid::ZozErozid(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), controller_(ctx.states.get<ZozErozidController>()) {
    setObjectName(QStringLiteral("ZozErozid"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    background_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/home_bg_fun.png"), this,
                                  ImageWidget::Fit::Cover);
    // Top band (laid out in relayout()).
    scoreWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/score_word.png"), this,
                                 ImageWidget::Fit::Contain);
    scoreBox_ = new GifWidget(QStringLiteral("assets/rectangle_fun.gif"), this);
    scoreValue_ = new SmallText(QString(), {}, scoreBox_);
    timeWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/time_word.png"), this,
                                ImageWidget::Fit::Contain);
    timerBlink_ = new GifWidget(QStringLiteral("assets/blink_gif.gif"), this);
    timeBox_ = new GifWidget(QStringLiteral("assets/rectangle_fun.gif"), this);
    timeValue_ = new TextWidget(QString(), digitalStyle(20), timeBox_);
    winnerWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/winner_word.png"), this,
                                  ImageWidget::Fit::Contain);
    winnerBox_ =
        new CustomContainer(CustomContainer::Look{Qt::AlignCenter,
                                                  {},
                                                  [] {
                                                      QLinearGradient g;
                                                      g.setColorAt(0, QColor(0x5D, 0x10, 0x10));
                                                      g.setColorAt(1, QColor(0x1A, 0x05, 0x05));
                                                      return g;
                                                  }(),
                                                  {8, 8, 8, 8},
                                                  QColor(0xFF, 0xC1, 0x07),
                                                  2,
                                                  QString(),
                                                  false});
    winnerBox_->setParent(this);
    winnerValue_ = new SmallText(QString(), {}, winnerBox_);
    lastDataWord_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/last_data_word.png"), this,
                                    ImageWidget::Fit::Contain);
    lastData_ = new ZozLastData(this);

    // Middle band: trays and buttons.
    // A chip can be chosen at any time.
    const auto chooseChip = [this](int v) {
        ctx_.audio.playSpinMusic(QString::fromLatin1(ZozErozidController::kChipSound));
        controller_.setSelectedCoin(v);
    };
    trays_[0] = new ZozChipTray(chipsFrom(0), ZozChipTray::Side::Left, {}, chooseChip, this);
    trays_[0]->setObjectName(QStringLiteral("leftTray"));
    trays_[1] = new ZozChipTray(chipsFrom(4), ZozChipTray::Side::Right, {}, chooseChip, this);
    trays_[1]->setObjectName(QStringLiteral("rightTray"));
    take_ = new BlinkingTakeOption({1, 1}, false, QStringLiteral("left"), ctx.timers, this);
    take_->setOnTap([this] { controller_.takeAmount(ctx_); });
    cancel_ = new BlinkingCancelRepeat({1, 1}, false, ctx.timers, this);
    cancel_->setOnTap([this] { tapCancel(); });
    history_ = new ImageButton(
        QStringLiteral("assets/info.png"), [this] { openHistory(); }, this);
    betOk_ = new BlinkingTakeOption({1, 1}, false, QStringLiteral("right"), ctx.timers, this);
    betOk_->setOnTap([this] { tapBetOk(); });

    // Number cells and the bottom bar.
    for (size_t i = 0; i < cells_.size(); ++i) {
        const int n = ZozErozidController::numbers()[i];
        cells_[i] = new ZozNumberCell(n, this);
        cells_[i]->setOnTap([this, n] { tapNumber(n); });
    }
    totalBox_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/left.png"), this);
    totalValue_ = new SmallText(QString(), {}, totalBox_);
    messageBox_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/bottom_big.png"), this);
    // The message line also carries the captions: off the number cells and the wheel.
    messageBox_->setObjectName(QStringLiteral("captionPlace"));
    TextStyle m;
    m.family = QStringLiteral("japanese");
    m.color = Qt::black;
    m.alignment = Qt::AlignCenter;
    m.maxLines = 1;
    messageValue_ = new TextWidget(QString(), m, messageBox_);
    auto* exit = new CustomContainer(
        CustomContainer::Look{Qt::AlignCenter,
                              {},
                              std::nullopt,
                              {20, 0, 0, 20},
                              Qt::transparent,
                              0,
                              QStringLiteral("assets/zoz_erozid/right.png"),
                              true},
        new SmallText(QStringLiteral("Exit"), {}), [this] { openExitConfirmation(); }, this);
    exit->setObjectName(QStringLiteral("exit"));
    exit_ = exit;

    // The wheel and what lies over it, then the decorations over everything in the band.
    const double w = std::max(1, ctx.navigator.stack().width());
    wheel_ =
        new ZozErozidWheel(controller_, ctx.timers, w * kWheelDiameterW, anim::steadyClock(), this);
    centreStill_ = new ImageWidget(QStringLiteral("assets/static_coin.png"), this);
    centreGif_ = new GifWidget(QStringLiteral("assets/vdo/main.gif"), this);
    for (QWidget* c : {static_cast<QWidget*>(centreStill_), static_cast<QWidget*>(centreGif_)})
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker_ = new ImageWidget(QStringLiteral("assets/zoz_erozid/scorpio.png"), this,
                              ImageWidget::Fit::Contain);
    marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The wheel lies under the bands and controls, right over the background, which it paints
    // where its face leaves off.
    wheel_->setUnderlay(background_);
    wheel_->stackUnder(scoreWord_);
    centreStill_->stackUnder(scoreWord_);
    centreGif_->stackUnder(scoreWord_);
    treasure_ = new GifWidget(QStringLiteral("assets/treasure_box_fun.gif"), this);
    treasure_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (auto& s : stars_) s = new BlinkingStar(ctx.timers, this);
    coverWheel();
    background_->lower();

    // Every notification asks for one rebuild; several in one turn of the event loop make one.
    connect(&controller_, &ZozErozidController::changed, this, &ZozErozid::scheduleRebuild);
    connect(&ctx.states.get<FunLastResultViewModel>(), &FunLastResultViewModel::changed, this,
            &ZozErozid::scheduleRebuild);
    connect(&ctx.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this,
            &ZozErozid::scheduleRebuild);
    relayout();
    setUpZozErozidKeys(*this, controller_);
    rebuild();
    new games::LiveBanner(controller_, this);

    // Entering: the live channel, and the last result shown at once without speech.
    controller_.connectToServer(ctx_);
    controller_.requestLastResult(false, ctx_);
}

ZozErozid::~ZozErozid() {
    // The live channel belongs to the visit: however the page goes (the exit question, a
    // session end), its connection goes with it. The controller keeps its bets and timers.
    controller_.disConnectToServer();
}

ZozNumberCell* ZozErozid::cell(int number) const {
    for (ZozNumberCell* c : cells_)
        if (c->number() == number) return c;
    return nullptr;
}

void ZozErozid::resizeEvent(QResizeEvent*) {
    relayout();
}

void ZozErozid::showEvent(QShowEvent*) {
    rebuild();
}

void ZozErozid::coverWheel() {
    // The controls over the wheel whose pictures are opaque inside their edges: the number
    // cells, the bottom bar's boxes, the buttons of the middle band, the treasure chests and
    // the still centre. A turning frame leaves out what they hide.
    std::vector<ZozErozidWheel::Cover> covers;
    const auto cover = [&covers](auto* control) {
        covers.push_back({control, [control = QPointer(control)] {
                              return control ? control->opaqueArea() : QRegion();
                          }});
    };
    for (ZozNumberCell* cell : cells_) cover(cell);
    for (ImageWidget* picture :
         {totalBox_, messageBox_, static_cast<ImageWidget*>(history_), centreStill_})
        cover(picture);
    for (BlinkingButton* button : {take_, cancel_, betOk_}) cover(button);
    cover(treasure_);
    wheel_->setCovers(std::move(covers));
}

void ZozErozid::relayout() {
    const double W = std::max(1, width()), H = std::max(1, height());
    background_->setGeometry(rect());
    // The wheel is sized once for the width it was made at; a new width makes it again.
    if (std::abs(builtForWidth_ - W) > 0.5) {
        builtForWidth_ = W;
        const double d = W * kWheelDiameterW;
        if (std::abs(wheel_->diameter() - d) > 0.5) {
            auto* fresh =
                new ZozErozidWheel(controller_, ctx_.timers, d, anim::steadyClock(), this);
            fresh->setUnderlay(background_);
            fresh->stackUnder(wheel_);
            delete wheel_;
            wheel_ = fresh;
            coverWheel();
            wheel_->show();
        }
    }
    const double cy = W * kWheelBandW;
    wheel_->move(static_cast<int>(std::lround(W / 2 - wheel_->width() / 2.0)),
                 static_cast<int>(std::lround(cy - wheel_->height() / 2.0)));
    const double cw = W * kCentreW * ZozErozidWheel::kStretchX;
    const double ch = H * kCentreH * ZozErozidWheel::kStretchY;
    centreStill_->setGeometry(rectAt(W / 2 - cw / 2, cy - ch / 2, cw, ch));
    centreGif_->setGeometry(centreStill_->geometry());
    marker_->setGeometry(rectAt(W / 2 - W * kMarkerW / 2, 0, W * kMarkerW, W * kMarkerHW));

    // Top band: the left column (score, time) and the right one (winner, last data).
    const double x0 = W * 0.012, wordW = W * 0.09, wordH = H * 0.035, boxW = W * 0.14,
                 boxH = H * 0.065;
    scoreWord_->setGeometry(rectAt(x0 + (boxW - wordW) / 2, H * 0.01, wordW, wordH));
    scoreBox_->setGeometry(rectAt(x0, H * 0.048, boxW, boxH));
    timeWord_->setGeometry(rectAt(x0 + (boxW - wordW) / 2, H * 0.125, wordW, wordH));
    timeBox_->setGeometry(rectAt(x0, H * 0.163, boxW, boxH));
    timerBlink_->setGeometry(
        timeBox_->geometry().adjusted(-static_cast<int>(W * 0.008), -static_cast<int>(H * 0.012),
                                      static_cast<int>(W * 0.008), static_cast<int>(H * 0.012)));
    timerBlink_->stackUnder(timeBox_);
    const double rightBoxW = W * 0.2, xr = W - W * 0.012 - rightBoxW;
    winnerWord_->setGeometry(rectAt(xr + (rightBoxW - wordW) / 2, H * 0.01, wordW, wordH));
    winnerBox_->setGeometry(rectAt(xr + (rightBoxW - boxW) / 2, H * 0.048, boxW, boxH));
    lastDataWord_->setGeometry(rectAt(xr + (rightBoxW - wordW) / 2, H * 0.125, wordW, wordH));
    lastData_->setGeometry(rectAt(xr, H * 0.163, rightBoxW, boxH));
    for (QWidget* v : {static_cast<QWidget*>(scoreValue_), static_cast<QWidget*>(timeValue_),
                       static_cast<QWidget*>(winnerValue_)})
        v->setGeometry(v->parentWidget()->rect());
    SmallText::Options big;
    big.size = boxH * 0.5;
    big.weight = 700;
    scoreValue_->setStyle(SmallText::styleFor(big));
    winnerValue_->setStyle(SmallText::styleFor(big));
    timeValue_->setStyle(digitalStyle(boxH * 0.55));

    // Middle band.
    const double bandTop = H * kBandTopH;
    const QSize chip(static_cast<int>(W * kChipW), static_cast<int>(H * kChipH));
    trays_[0]->setChipSize(chip);
    trays_[1]->setChipSize(chip);
    trays_[0]->setGeometry(rectAt(0, bandTop, W * kTrayW, H * kTrayH));
    trays_[1]->setGeometry(rectAt(W - W * kTrayW, bandTop, W * kTrayW, H * kTrayH));
    const double below = bandTop + H * kTrayH * std::cos(ZozChipTray::kTilt) + H * 0.02;
    take_->setFixedSize(rectAt(0, 0, W * kTakeW, H * kTakeH).size());
    take_->move(rectAt(W * 0.005, below, 0, 0).topLeft());
    cancel_->setFixedSize(rectAt(0, 0, W * kCancelW, H * kCancelH).size());
    cancel_->move(rectAt(W * 0.005 + W * kTakeW + W * 0.01, below, 0, 0).topLeft());
    betOk_->setFixedSize(rectAt(0, 0, W * kBetOkW, H * kBetOkH).size());
    betOk_->move(rectAt(W - W * 0.005 - W * kBetOkW, below, 0, 0).topLeft());
    history_->setGeometry(
        rectAt(W - W * 0.005 - W * kBetOkW - W * 0.01 - W * kInfoW, below, W * kInfoW, H * kInfoH));
    treasure_->setGeometry(rectAt(0, bandTop + H * kTreasureBelowBandH, W, H * kTreasureH));
    for (size_t i = 0; i < stars_.size(); ++i) {
        const StarPlace& s = kStars[i];
        const double x = s.fromRight ? W - W * s.x - stars_[i]->width() : W * s.x;
        stars_[i]->move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(H * s.top)));
    }

    // Number cells and the bottom bar.
    const double barH = H * kBottomBarH, barTop = H - barH;
    const double tileW = W * kTileW, tileH = W * kTileHW, cellH = tileH / 0.6;
    const double cellTop = barTop - cellH - H * 0.015;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const double cx = (static_cast<double>(i) + 0.5) * W / cells_.size();
        cells_[i]->setGeometry(rectAt(cx - tileW / 2, cellTop, tileW, cellH));
    }
    totalBox_->setGeometry(rectAt(0, barTop, W * 0.16, barH));
    totalValue_->setGeometry(totalBox_->rect());
    SmallText::Options small;
    small.size = barH * 0.45;
    small.weight = 700;
    totalValue_->setStyle(SmallText::styleFor(small));
    messageBox_->setGeometry(rectAt(W / 2 - W * kMessageW / 2, barTop, W * kMessageW, barH));
    messageValue_->setGeometry(messageBox_->rect().adjusted(static_cast<int>(W * 0.02), 0,
                                                            -static_cast<int>(W * 0.02), 0));
    TextStyle m = messageValue_->style();
    m.size = barH * 0.38;
    messageValue_->setStyle(m);
    exit_->setGeometry(rectAt(W - W * 0.16, barTop, W * 0.16, barH));
    if (auto* t = exit_->findChild<SmallText*>()) t->setStyle(SmallText::styleFor(small));
    rebuild();
}

void ZozErozid::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void ZozErozid::rebuild() {
    rebuildPending_ = false;
    const auto& results = ctx_.states.get<FunLastResultViewModel>();
    const auto& profile = ctx_.states.get<ProfileViewModel>();
    const ZozErozidController& c = controller_;

    scoreValue_->setText(zoz::scoreText(profile.walletText()));
    timeValue_->setText(zoz::timerText(c.timerStatus(), c.timerBetTime()));
    timerBlink_->setVisible(c.timerBlink());
    winnerValue_->setText(QString::number(results.winAmount()));
    std::vector<qint64> numbers;
    for (const auto& r : results.results())
        if (r.number) numbers.push_back(*r.number);
    lastData_->setNumbers(std::move(numbers));

    centreGif_->setVisible(c.centerGif());
    centreStill_->setVisible(!c.centerGif());

    for (ZozChipTray* t : trays_) t->setSelected(c.selectedCoin());
    const bool hasBets = !c.bets().empty();
    // A take on its way says so on the message line; the button stops calling for a tap.
    take_->setBlinking(zoz::takeBlinks(results.winAmount(), results.showResult()) &&
                       !c.takeInFlight());
    const bool blink = zoz::cancelOrBetOkBlinks(hasBets, c.betsLocked(), c.acceptPending());
    cancel_->setBlinking(blink);
    betOk_->setBlinking(blink);

    for (ZozNumberCell* cell : cells_) {
        const int n = cell->number();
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

void ZozErozid::tapNumber(int number) {
    if (!zoz::numberTapAllowed(controller_.timerStatus(), controller_.timerBetTime(),
                               controller_.betsLocked()))
        return;
    controller_.isBoolAccept(true);
    controller_.activeFunBet(number, controller_.selectedCoin(), ctx_);
}

void ZozErozid::tapCancel() {
    if (!zoz::cancelOrBetOkActs(!controller_.bets().empty(), controller_.betsLocked())) return;
    controller_.clearAll(ctx_);
}

void ZozErozid::tapBetOk() {
    controller_.sendBetsNow(ctx_);
}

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
    const int w = static_cast<int>(std::lround(ctx_.navigator.stack().width() * 0.12));
    look.buttonSize = QSize(w, 50);
    // The question goes away before the lobby opens over the table (it is deleted later).
    auto popup = std::make_shared<QPointer<QWidget>>();
    *popup = games::ExitPopUp::open(ctx_, std::move(look), [this, popup] {
        if (*popup) ctx_.navigator.closeDialog(*popup);
        controller_.leaveTable(ctx_);
    });
    (*popup)->setObjectName(QStringLiteral("ZozExitConfirmation"));
    controller_.leaveQuestionOpened(qobject_cast<games::ExitPopUp*>(popup->data()));
}

void ZozErozid::openHistory() {
    DialogOptions options;
    options.barrier = Barrier::Dimmed;
    options.dismissible = true;
    ctx_.navigator.openDialog(new ZozErozidGameHistory(ctx_), options);
}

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
