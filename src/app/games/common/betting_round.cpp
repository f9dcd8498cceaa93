#include "app/games/common/betting_round.h"

#include "app/games/common/exit_popup.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/session_scope.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"

#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcBettingRound, "kavra.game.round", QtInfoMsg)

namespace kavra {

using namespace games;

namespace {
// After leaving with chips the server holds, how often and how many times the last result is
// asked for until it shows their game settled.
constexpr int kSettleCheckMs = 2000;
constexpr int kSettleChecks = 60;
}  // namespace

BettingRound::BettingRound(const TimerChannelSpec& channel, const RoundPoints& points,
                           AppContext& ctx, QObject* parent)
    : RoundController(channel, ctx, parent),
      points_(points),
      book_([this](qint64 delta) { moveBalance(delta); }),
      submissionWatch_(points.submit.seconds, points.submit.status),
      roundEndWatch_(points.roundEnd.seconds, points.roundEnd.status) {
    // The balance shown is the server's wallet less the chips on this table the server does
    // not hold: placed and not yet sent, or on their way. Every refresh from the server applies
    // it, wherever the player is.
    ctx.states.get<ProfileViewModel>().countChipsNotHeld(
        this, [this] { return book_.accepted() ? qint64(0) : book_.total(); });
    // A new connection of the same visit (the channel reconnected) joins the server's round
    // wherever it is now; nothing of the ticks before it is trusted.
    connect(&this->channel(), &TimerChannel::connectedChanged, this, [this](bool connected) {
        if (!connected) return;
        entering_ = true;
        if (points_.sendsGameNumber) gameKnown_ = false;
    });
}

BettingRound::~BettingRound() = default;

void BettingRound::moveBalance(qint64 delta) {
    ProfileViewModel& profile = ctx_->states.get<ProfileViewModel>();
    delta < 0 ? profile.deductBalance(-delta) : profile.addBalance(delta);
}

// --- entering the round ------------------------------------------------------------------------

void BettingRound::connectToServer(AppContext& ctx) {
    RoundController::connectToServer(ctx);
    away_ = false;
    ctx.timers.cancel(std::exchange(settleTimer_, 0));
    entering_ = true;
    if (points_.sendsGameNumber) gameKnown_ = false;
    // The balance needs no refresh of its own here: every refresh (the lobby's just now) shows
    // the server's wallet less what lies on this board unsent.
    if (points_.sendsGameNumber) learnGameNumber(ctx);
}

void BettingRound::learnGameNumber(AppContext& ctx) {
    if (askingGame_) return;
    askingGame_ = true;
    QPointer<BettingRound> self(this);
    fetchResult(false, ctx, [self, &ctx](std::optional<RoundResult> result) {
        if (!self) return;
        self->askingGame_ = false;
        if (!result) return;
        if (result->nextGame) self->takeGameNumber(*result->nextGame, true);
        const auto show = [self, result = *result, &ctx] {
            if (!self) return;
            if (result.announce) result.announce(ctx);
            if (result.position) self->onLatestResult(*result.position);
            self->notify();
        };
        if (self->quietRevealMs() <= 0) return show();
        ctx.timers.after(self->quietRevealMs(), ctx.session.lifetimeFor(self.data()), show);
    });
}

void BettingRound::takeGameNumber(int nextGame, bool settleEarlier) {
    gamesNo_ = nextGame;
    gameKnown_ = true;
    // A confirmation (or chips the server held) for a game before the one open now belongs to
    // a round that is over: the server settled it while the table was not looking.
    if (settleEarlier && sentForGame_ && *sentForGame_ < nextGame && !book_.inFlight()) {
        if (book_.accepted()) book_.endRound();
        sentForGame_.reset();
        if (confirmed_) reopenBetting();
    }
    notify();
}

void BettingRound::enterRound() {
    entering_ = false;
    // The phase is the tick's: a table that comes in during betting takes chips, whatever an
    // earlier visit left in its flags.
    const int seconds = timerBetTime();
    const int status = timerStatus();
    if (status == 1 && seconds > points_.lockedAtOrBelow && book_.isOpen()) onEnteredBetting();
    if (points_.sendsGameNumber && !gameKnown_) learnGameNumber(*ctx_);
}

void BettingRound::reopenBetting() {
    confirmed_ = false;
    if (book_.isOpen()) sentForGame_.reset();
    notify();
}

void BettingRound::runPhaseTable(int seconds, int status) {
    if (!runsRows()) return;
    AppContext& ctx = *ctx_;
    const bool missedSubmission = submissionWatch_.passedUnseen(seconds, status);
    const bool missedEnd = roundEndWatch_.passedUnseen(seconds, status);
    // Chips still unsent past the submission point (its tick never came, or the channel was
    // down) are not in play: they go back rather than stay on the table as if they were.
    if (missedSubmission && book_.holdsUnsent()) returnChips(std::nullopt);
    // A round whose end went by unseen is over all the same: the server settled the chips it
    // held, they leave the table, and the game number moved on without the table seeing it.
    if (missedEnd) {
        if (book_.accepted()) {
            book_.endRound();
            sentForGame_.reset();
        }
        if (points_.sendsGameNumber) gameKnown_ = false;
        // Whatever was confirmed belonged to that round.
        confirmed_ = false;
        entering_ = true;
        notify();
    }
    if (missedSubmission) entering_ = true;
    if (entering_) enterRound();
    for (const PhaseRow& row : rows_) {
        if (!row.at.matches(seconds, status)) continue;
        row.step(ctx);
        break;
    }
}

void BettingRound::resetSession() {
    RoundController::resetSession();
    book_.forget();
    submissionWatch_.reset();
    roundEndWatch_.reset();
    gamesNo_ = 0;
    gameKnown_ = false;
    confirmed_ = false;
    sentForGame_.reset();
    entering_ = true;
    askingGame_ = false;
    away_ = false;
    stopInactivity();
    ctx_->timers.cancel(std::exchange(settleTimer_, 0));
    if (leaveQuestion_) leaveQuestion_.clear();
    notify();
}

// --- submission --------------------------------------------------------------------------------

bool BettingRound::refusesWhilePlaying(AppContext& ctx) {
    if (book_.isOpen()) return false;
    speak(ctx, book_.inFlight() ? msg::kSending : msg::kWaitNextRound);
    return true;
}

bool BettingRound::confirmByHand(AppContext& ctx, bool viaShared) {
    if (confirmed_) return false;
    if (book_.inFlight()) {
        speak(ctx, msg::kSending);
        return false;
    }
    if (book_.empty()) {
        showNotice(QString::fromUtf8(msg::kNothingToSend));
        return false;
    }
    return submit(ctx, viaShared);
}

bool BettingRound::submit(AppContext& ctx, bool viaShared) {
    if (confirmed_) return false;
    // The player asked to leave: the round's chips are not theirs to play any more.
    if (leaveQuestionOpen() && book_.holdsUnsent()) {
        lapseLeaveQuestion();
        return false;
    }
    const std::optional<BetList> list = book_.beginSubmission();
    if (!list) return false;
    notify();
    if (!points_.sendsGameNumber || gameKnown_) {
        sendNow(*list, viaShared, ctx);
        return true;
    }
    // The number the list would go with is not known for certain (a lost result, a visit that
    // began mid-round): the server is asked first, and the list follows its answer.
    QPointer<BettingRound> self(this);
    fetchResult(false, ctx, [self, list = *list, viaShared, &ctx](std::optional<RoundResult> r) {
        if (!self) return;
        if (r && r->nextGame) self->takeGameNumber(*r->nextGame, false);
        if (r && r->announce) r->announce(ctx);
        if (!self->gameKnown_) return self->returnChips(std::nullopt);
        self->sendNow(list, viaShared, ctx);
    });
    return true;
}

void BettingRound::sendNow(const BetList& list, bool viaShared, AppContext& ctx) {
    sentForGame_ = gamesNo_;
    QPointer<BettingRound> self(this);
    sendList(list, gamesNo_, viaShared, ctx,
             [self, list](SubmitOutcome outcome, const std::optional<QString>& why) {
                 if (self) self->onSubmitted(list, outcome, why);
             });
}

void BettingRound::onSubmitted(const BetList& sent, SubmitOutcome outcome,
                               const std::optional<QString>& message) {
    if (!book_.inFlight()) return;  // the session that sent it is over
    if (outcome != SubmitOutcome::Accepted) {
        sentForGame_.reset();
        return returnChips(message);
    }
    book_.markAccepted();
    confirmed_ = true;
    onAccepted(sent, message);
    notify();
}

void BettingRound::returnChips(const std::optional<QString>& why) {
    if (book_.empty() && book_.isOpen()) return;
    const BetList returned = book_.bets();
    book_.returnAll();
    onChipsReturned(returned, why);
    notify();
}

void BettingRound::onChipsReturned(const BetList&, const std::optional<QString>& why) {
    showNotice(why.value_or(QString::fromUtf8(kChipsReturnedNotice)));
}

void BettingRound::showNotice(const QString& text) {
    Utils::show(text, *ctx_);
}

// --- the result --------------------------------------------------------------------------------

void BettingRound::requestResult(AppContext& ctx) {
    // From here the game open is the next one, whose number only the answer gives.
    if (points_.sendsGameNumber) gameKnown_ = false;
    QPointer<BettingRound> self(this);
    fetchResult(true, ctx, [self, &ctx](std::optional<RoundResult> result) {
        if (!self || !result) return;
        if (result->nextGame) self->takeGameNumber(*result->nextGame, false);
        // The wheels run out to the result now (a late answer or a missed start included: the
        // drive starts them when this round has not), and rest on it for the announcement.
        if (result->position) self->stopWheel(*result->position);
        ctx.timers.after(self->announceMs(), ctx.session.lifetimeFor(self.data()),
                         [self, result = *result, &ctx] {
                             if (!self) return;
                             if (result.announce) result.announce(ctx);
                             if (result.position) self->onAnnounced(*result.position);
                             self->notify();
                             // The round is settled: the balance is the server's again.
                             if (self->refreshesBalanceOnResult())
                                 ctx.states.get<ProfileViewModel>().profileApi(ctx);
                         });
    });
}

void BettingRound::startWheelsAfter(TickPair row, int ms, const char* spinMusic) {
    if (!firstInRound(row)) return;
    expectWheelStart();
    AppContext& ctx = *ctx_;
    ctx.timers.after(ms, ctx.session.lifetimeFor(this), [this, spinMusic] {
        ctx_->audio.playSpinMusic(QString::fromUtf8(spinMusic));
        startWheel();
    });
}

void BettingRound::askResultOnce(bool& requested, int clearMs, std::function<void()> andThen) {
    if (requested) return;
    requested = true;
    requestResult(*ctx_);
    clearRoundAfter(clearMs, std::move(andThen));
}

void BettingRound::clearRoundAfter(int ms, std::function<void()> andThen) {
    endRoundAfter(ms, [this, andThen = std::move(andThen)] {
        endRoundNow();
        if (andThen) andThen();
    });
}

void BettingRound::endRoundNow() {
    // Accepted chips are the server's now and leave the table; unsent ones come back; chips
    // on their way wait for their answer.
    book_.endRound();
    if (book_.isOpen()) sentForGame_.reset();
    notify();
}

// --- leaving -----------------------------------------------------------------------------------

void BettingRound::leaveQuestionOpened(ExitPopUp* question) {
    leaveQuestion_ = question;
}

bool BettingRound::leaveQuestionOpen() const {
    // A question answered "No" is closed at once and deleted later: what counts is whether it
    // is still on the screen.
    return leaveQuestion_ && ctx_->navigator.dialogs().contains(leaveQuestion_.data());
}

void BettingRound::lapseLeaveQuestion() {
    qCInfo(lcBettingRound) << "the exit question was open at the submission point: nothing sent";
    if (ExitPopUp* question = leaveQuestion_.data()) {
        leaveQuestion_.clear();
        question->tapNo();
    }
    emit leaveQuestionLapsed();
    returnChips(std::nullopt);
}

void BettingRound::leaveWithUnsentChips() {
    if (book_.isOpen()) book_.clear();
    leaveQuestion_.clear();
    away_ = true;
    // Chips the server holds are settled while the player is away; the lobby's balance must
    // follow when they are.
    if (!book_.empty() && sentForGame_) watchSettlement(kSettleChecks);
    notify();
}

void BettingRound::watchSettlement(int tries) {
    ctx_->timers.cancel(std::exchange(settleTimer_, 0));
    if (tries <= 0) return;
    settleTimer_ =
        ctx_->timers.after(kSettleCheckMs, ctx_->session.lifetimeFor(this), [this, tries] {
            settleTimer_ = 0;
            // Back at the table, the table's own round follows it.
            if (!away_ || !sentForGame_) return;
            AppContext& ctx = *ctx_;
            const int game = *sentForGame_;
            QPointer<BettingRound> self(this);
            fetchResult(false, ctx, [self, game, tries, &ctx](std::optional<RoundResult> r) {
                if (!self) return;
                if (r && r->nextGame && *r->nextGame > game) {
                    self->takeGameNumber(*r->nextGame, true);
                    if (r->announce) r->announce(ctx);
                    ctx.states.get<ProfileViewModel>().profileApi(ctx);
                    return;
                }
                self->watchSettlement(tries - 1);
            });
        });
}

// --- the wheels --------------------------------------------------------------------------------

void BettingRound::followWheelDrive(QWidget* view, std::function<void()> start,
                                    std::function<void(int)> stop, bool onlyOnScreen) {
    // The view is the connections' context: they end with it.
    if (start)
        connect(this, &RoundController::wheelStartRequested, view,
                [view, onlyOnScreen, start = std::move(start)] {
                    if (!onlyOnScreen || view->isVisible()) start();
                });
    if (stop)
        connect(this, &RoundController::wheelStopRequested, view,
                [view, onlyOnScreen, stop = std::move(stop)](int position) {
                    if (!onlyOnScreen || view->isVisible()) stop(position);
                });
}

// --- inactivity --------------------------------------------------------------------------------

void BettingRound::restartInactivity(int ms, QObject* owner, std::function<void()> onIdle) {
    ctx_->timers.cancel(inactivity_);
    inactivity_ = ctx_->timers.after(ms, owner, [this, onIdle = std::move(onIdle)] {
        inactivity_ = 0;
        onIdle();
    });
}

void BettingRound::stopInactivity() {
    ctx_->timers.cancel(std::exchange(inactivity_, 0));
}

bool BettingRound::inactivityTimerRunning() const {
    return inactivity_ != 0 && ctx_->timers.isActive(inactivity_);
}

}  // namespace kavra
