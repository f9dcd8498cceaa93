#include "app/games/timer36/timer36_view.h"
#include "app/games/common/live_banner.h"

#include "app/games/common/exit_popup.h"
#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_bottom_bar.h"
#include "app/games/timer36/timer36_history_panel.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_neighbour_dialog.h"
#include "app/games/timer36/timer36_screen_look.h"
#include "app/games/timer36/timer36_top_panel.h"
#include "app/games/timer36/timer36_view_keys.h"
#include "app/games/timer36/timer36_view_rules.h"
#include "app/games/timer36/timer36_wheel_look.h"
#include "app/games/timer36/timer36_wheel_stage.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/no_internet_screen.h"
#include "app/shell/typed_registry.h"
#include "ui/image_widget.h"
#include "ui/paint/opaque_picture.h"
#include "ui/screen_metrics.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>

namespace kavra {

namespace {
// What the confirm button reads while the chips are on their way.
constexpr const char* kConfirmSendingText = "SENDING…";
}  // namespace

namespace {

using L = Timer36ScreenLook::View;
const char* kConfirmPicture = "assets/bet_con_btn.png";
const char* kAcceptedPicture = "assets/bet_acc_btn.png";

// The table picture stretched over the stage on black; scaled once per size, so a repaint
// under a moving wheel is a plain copy.
class Timer36Table final : public QWidget {
public:
    Timer36Table(QString background, std::function<void()> onResize)
        : background_(std::move(background), Qt::black), onResize_(std::move(onResize)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        paintArea(p, e->region());
    }

public:
    // The table as it lies under an area of the widget (widget frame).
    void paintArea(QPainter& p, const QRegion& area) { background_.paint(p, *this, area); }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (onResize_) onResize_();
    }

private:
    paint::StretchedBackground background_;
    std::function<void()> onResize_;
};

// The result marker, in a small layer of its own above the wheel stage: the stage's front
// picture stands over the board's top right numbers, and the marker must stay visible there.
class Timer36MarkerLayer final : public QWidget {
public:
    explicit Timer36MarkerLayer(Timer36Board& board, QWidget* parent)
        : QWidget(parent), board_(board) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        board_.setPaintsMarker(false);
    }

    // Follows the board's marker: placed over it, hidden while there is none.
    void follow() {
        const std::optional<QRectF> marker = board_.markerRect();
        setVisible(marker.has_value());
        if (!marker) return;
        setGeometry(marker->toAlignedRect().translated(board_.pos()));
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.translate(-(pos() - board_.pos()));
        board_.paintMarker(p);
    }

private:
    Timer36Board& board_;
};

}  // namespace

Timer36View::Timer36View(Timer36Controller& controller, Timer36LastResultViewModel& results,
                         AppContext& ctx, QWidget* parent)
    : QWidget(parent), controller_(controller), results_(results), ctx_(ctx) {
    const ScreenMetrics& m = screenMetrics();
    screen_ = QSizeF(m.width, m.height);
    if (screen_.isEmpty()) screen_ = QSizeF(1920, 1080);
    const double W = screen_.width(), H = screen_.height();
    const Timer36Variant& variant = controller_.variant();
    const Timer36Look& look = variant.look;
    setObjectName(variant.owner == TimerOwner::Zevar36 ? QStringLiteral("Zevar36View")
                                                       : QStringLiteral("Divi36View"));

    stage_ = new Timer36Table(look.background, [this] { placeChildren(); });
    auto* table = static_cast<Timer36Table*>(stage_);
    board_ = new Timer36Board(controller_, ctx_, stage_);
    top_ = new TimerThirteenHistory(controller_, results_, ctx_, screen_, stage_);
    const Timer36WheelLook& wheelLook = Timer36WheelLook::of(variant);
    wheelStage_ = new Timer36WheelStage(controller_, ctx_.timers,
                                        QSizeF(W * wheelLook.stageW, H * wheelLook.stageH),
                                        W * wheelLook.ballWheelW, anim::steadyClock(), stage_);
    // Only a picture: taps where it stands reach the board under it.
    wheelStage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stage turns for the whole visit; it keeps a copy of the table and the board under
    // it, so that its frames repaint nothing but its own disc.
    wheelStage_->setUnderlay([this, table](QPainter& p, const QRect& area) {
        const QPoint at = wheelStage_->pos();
        // Only what lies on the table: the stage reaches above the window's top edge.
        const QRect under = area.translated(at) & table->rect();
        p.save();
        p.translate(-at);
        p.setClipRect(under);
        table->paintArea(p, under);
        p.translate(board_->pos());
        board_->render(p);
        p.restore();
    });
    marker_ = new Timer36MarkerLayer(*board_, stage_);
    // Where captions go: the free strip at the top, between the panel and the wheel stage,
    // off the board.
    auto* captions = new QWidget(stage_);
    captions->setObjectName(QStringLiteral("captionPlace"));
    captions->setAttribute(Qt::WA_TransparentForMouseEvents);
    static_cast<Timer36MarkerLayer*>(marker_)->follow();
    connect(board_, &Timer36Board::movingChanged, this, [this] {
        wheelStage_->invalidateUnderlay();
        static_cast<Timer36MarkerLayer*>(marker_)->follow();
    });
    bar_ = new Timer36BottomBar(
        controller_, ctx_, screen_,
        {[this] { openNeighbourDialog(); }, [this] { openHistory(); }, [this] { tapLeave(); }},
        stage_);
    confirm_ = new ImageButton(
        QString::fromLatin1(kConfirmPicture), [this] { tapConfirm(); }, stage_);
    confirm_->setObjectName(QStringLiteral("confirm"));
    confirm_->setFixedSize(QSizeF(W * L::confirmW, H * L::confirmH).toSize());
    // While the chips are on their way the button says so (over its own picture).
    auto* sending = new QLabel(QString::fromUtf8(kConfirmSendingText), confirm_);
    sending->setObjectName(QStringLiteral("confirmSending"));
    sending->setAlignment(Qt::AlignCenter);
    sending->setAttribute(Qt::WA_TransparentForMouseEvents);
    sending->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 215); font-weight: 800; "
                       "font-size: %1px; }")
            .arg(std::max(10, confirm_->height() * 2 / 5)));
    sending->setGeometry(confirm_->rect());
    sending->hide();

    gate_ = new ConnectivityGate(
        ctx_, stage_,
        look.offlineBlank ? ConnectivityGate::Offline::Blank : ConnectivityGate::Offline::Panel,
        this);

    new games::LiveBanner(controller_, stage_);
    connect(&controller_, &Timer36Controller::changed, this, &Timer36View::refreshConfirm);
    refreshConfirm();
    setUpTimer36Keys(this, controller_, *board_, *bar_, confirm_);
    nameTimer36Figures(*top_, controller_, results_);

    // Opening the table: the live channel, and with it the last results, so that the game
    // number, the results column and the result position are known at once.
    controller_.connectToServer(ctx_);
}

Timer36View::~Timer36View() {
    // A table closed by anything but its exit confirmation (the session ended, say) must not
    // keep its channel running: its rounds would go on speaking over the screens that follow.
    if (!left_) controller_.disConnectToServer();
}

void Timer36View::resizeEvent(QResizeEvent*) {
    gate_->setGeometry(rect());
}

void Timer36View::placeChildren() {
    const QSize size = stage_->size();
    const double W = size.width(), H = size.height();
    board_->setGeometry(QRect(QPoint(), size));
    top_->adjustSize();
    top_->move(0, 0);
    // The stage stands in the window's top right corner, its disc and front picture against
    // the edges, rather than right beside the panel with its box at the top: there they would
    // hide the board's far end (the zero, the last column and its streets, the last fields and
    // chips). It never moves in over the panel.
    const QPointF box = wheelStage_->boxOrigin();
    const QRect shown = wheelStage_->discRect() | wheelStage_->frontRect().toAlignedRect();
    const int margin = static_cast<int>(H * L::stageMarginH);
    const int besidePanel = top_->x() + top_->width() - static_cast<int>(box.x());
    wheelStage_->move(std::max(besidePanel, size.width() - margin - shown.right() - 1),
                      margin - shown.top());
    wheelStage_->invalidateUnderlay();
    static_cast<Timer36MarkerLayer*>(marker_)->follow();
    if (auto* captions = stage_->findChild<QWidget*>(QStringLiteral("captionPlace"),
                                                     Qt::FindDirectChildrenOnly)) {
        const int left = top_->x() + top_->width() + margin;
        const int right = wheelStage_->x() + shown.left() - margin;
        captions->setGeometry(left, margin, std::max(0, right - left),
                              static_cast<int>(H * L::captionsH));
    }
    const int barH = bar_->sizeHint().height();
    bar_->setGeometry(0, size.height() - barH, size.width(), barH);
    const Timer36Look& look = controller_.variant().look;
    // At its place the button's lower edge can reach into the timer column's "Time Left:"
    // on some sizes; it then stands just above it.
    int confirmY = static_cast<int>(H - H * look.confirmBottomH - confirm_->height());
    if (bar_->layout()) bar_->layout()->activate();
    if (const QWidget* time = bar_->findChild<QWidget*>(QStringLiteral("timeLeft")))
        confirmY = std::min(confirmY, time->mapTo(stage_, QPoint()).y() - confirm_->height());
    confirm_->move(static_cast<int>(W - W * look.confirmRightW - confirm_->width()), confirmY);
}

void Timer36View::refreshConfirm() {
    using timer36::ScreenControls;
    const ScreenControls c =
        ScreenControls::of(controller_.variant(), timer36::ScreenState::of(controller_));
    confirm_->setVisible(c.confirm);
    const QString picture =
        QString::fromLatin1(c.confirmAccepted ? kAcceptedPicture : kConfirmPicture);
    // The controller notifies on every tick; the button repaints only when its picture changes.
    if (confirm_->asset() != picture) confirm_->setAsset(picture);
    if (auto* sending = confirm_->findChild<QLabel*>(QStringLiteral("confirmSending")))
        sending->setVisible(c.confirmSending);
    if (confirm_->isVisible()) confirm_->raise();
}

void Timer36View::tapConfirm() {
    const timer36::ScreenControls c =
        timer36::ScreenControls::of(controller_.variant(), timer36::ScreenState::of(controller_));
    // A tap after acceptance, or on a button that has just gone, sends nothing.
    if (!c.confirm || controller_.betsConfirmed()) return;
    controller_.confirmBets(ctx_);
}

void Timer36View::tapLeave() {
    const timer36::ScreenControls c =
        timer36::ScreenControls::of(controller_.variant(), timer36::ScreenState::of(controller_));
    if (!c.leaveAllowed) {
        controller_.playTTSMessage(QString::fromLatin1(kCannotLeave));
        return;
    }
    openExit(controller_.variant().look.leaveConfirmText);
}

bool Timer36View::onBackRequested() {
    openExit(QString::fromLatin1(kBackConfirmText));
    return true;
}

void Timer36View::openExit(const QString& message) {
    const Timer36Look& look = controller_.variant().look;
    games::ExitPopUpLook popup;
    // Zevar 36's copy of the dialog shows its own text, with the pictures at their own size.
    const bool ownCopy = !look.exitFixedText.isEmpty();
    popup.message = ownCopy ? look.exitFixedText : message;
    popup.textSize = look.exitTextSize;
    popup.background = QStringLiteral("assets/timer_36/close_bg.png");
    popup.yesPicture = QStringLiteral("assets/timer_36/yes_btn.png");
    popup.noPicture = QStringLiteral("assets/timer_36/no_btn.png");
    if (!ownCopy) popup.buttonSize = QSizeF(screen_.width() * 0.12, 50).toSize();
    QPointer<Timer36View> self(this);
    controller_.leaveQuestionOpened(games::ExitPopUp::open(ctx_, popup, [self] {
        if (self) self->leaveTable();
    }));
}

void Timer36View::leaveTable() {
    left_ = true;
    controller_.disConnectToServer();
    // The unsent bets go back to the balance before the lobby shows it; accepted ones stay in
    // play for the round's result.
    controller_.leaveWithUnsentChips();
    // Back to the one lobby: the lobby below the table and the table itself go, rather than a
    // new lobby piling up at every visit.
    ctx_.navigator.pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
}

void Timer36View::openNeighbourDialog() {
    const timer36::ScreenControls c =
        timer36::ScreenControls::of(controller_.variant(), timer36::ScreenState::of(controller_));
    if (!c.neighbourOpens) return;
    TimerNeighbourDialog::open(controller_, ctx_);
}

void Timer36View::openHistory() {
    Timer36History::open(controller_.variant(), ctx_);
}

Divi36View::Divi36View(AppContext& ctx, QWidget* parent)
    : Timer36View(ctx.states.get<Divi36Controller>(), ctx.states.get<Divi36LastResultViewModel>(),
                  ctx, parent) {}

Zevar36View::Zevar36View(AppContext& ctx, QWidget* parent)
    : Timer36View(ctx.states.get<Zevar36Controller>(), ctx.states.get<Zevar36LastResultViewModel>(),
                  ctx, parent) {}

}  // namespace kavra
