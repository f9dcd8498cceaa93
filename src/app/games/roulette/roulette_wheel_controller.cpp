#include "app/games/roulette/roulette_wheel_controller.h"

#include "app/games/roulette/roulette_bet_view_model.h"
#include "app/games/roulette/roulette_channel.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_log.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/session_scope.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"

namespace kavra {

Q_LOGGING_CATEGORY(lcRoulette, "kavra.roulette", QtInfoMsg)

using namespace roulette;

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
}  // namespace

RouletteWheelController::RouletteWheelController(AppContext& ctx, Timing timing, QObject* parent)
    : RoundController(rouletteChannelSpec(), ctx, parent),
      timing_(timing),
      betViewModel_(new RouletteBetViewModel(ctx, this)),
      lastResults_(ctx.states.get<RouletteLastResultViewModel>()),
      book_([this](qint64 delta) {
          ProfileViewModel& profile = ctx_->states.get<ProfileViewModel>();
          delta < 0 ? profile.deductBalance(-delta) : profile.addBalance(delta);
      }) {
    driveWheelView();
    // The last-results state object hands the round's result back here; this controller owns
    // the round's sequence.
    connect(&lastResults_, &RouletteLastResultViewModel::latestLoaded, this,
            [this](int games, int position) {
                setGamesNo(games);
                setResultIndex(position);
            });
    connect(&lastResults_, &RouletteLastResultViewModel::runOutRequested, this,
            &RouletteWheelController::notifyStops);
    connect(&lastResults_, &RouletteLastResultViewModel::announced, this,
            [this](int games, int position) {
                setGamesNo(games);
                setResultIndex(position);
                notifyStops(position);
                setShowResult(true);
            });
}

RouletteWheelController::~RouletteWheelController() = default;

std::optional<QString> RouletteWheelController::resultNumber() const {
    if (!isWheelIndex(resultIndex_)) return std::nullopt;
    return wheelNumbers()[static_cast<size_t>(resultIndex_)].no;
}

// --- setters -----------------------------------------------------------------------------------

void RouletteWheelController::setData(int seconds, int status) {
    RoundController::setData(seconds, status);
    if (!spinPhase_) ctx_->audio.playTickSound();
}

void RouletteWheelController::setBetValue(int value) {
    selectedChip_ = value;
    notify();
}

void RouletteWheelController::isManualBetCon(bool flag) {
    betsConfirmed_ = flag;
    notify();
}

void RouletteWheelController::setGamesNo(int gamesNo) {
    gamesNo_ = gamesNo;
    notify();
}

void RouletteWheelController::setResultIndex(int position) {
    if (!isWheelIndex(position))
        qCDebug(lcRoulette) << "result position off the wheel:" << position;
    resultIndex_ = position;
    notify();
}

void RouletteWheelController::setShowResult(bool flag) {
    showResult_ = flag;
    notify();
}

// --- wheel -------------------------------------------------------------------------------------

void RouletteWheelController::registerWheel(QWidget* view, std::function<void()> start,
                                            std::function<void(int)> stop) {
    wheelView_ = view;
    startWheels_ = std::move(start);
    stopWheels_ = std::move(stop);
}

void RouletteWheelController::driveWheelView() {
    // The wheel view is asked only while it is on screen.
    connect(this, &RoundController::wheelStartRequested, this, [this] {
        if (wheelView_ && wheelView_->isVisible() && startWheels_) startWheels_();
    });
    connect(this, &RoundController::wheelStopRequested, this, [this](int position) {
        if (wheelView_ && wheelView_->isVisible() && stopWheels_) stopWheels_(position);
    });
}

// --- phase table -------------------------------------------------------------------------------

void RouletteWheelController::runPhaseTable(int seconds, int status) {
    AppContext& ctx = *ctx_;
    const roulette::PhaseTicks& at = roulette::kTicks;
    // Chips still unsent past the submission point (its tick never came, or the channel was
    // down) are not in play: they go back rather than stay on the table as if they were.
    if (submissionWatch_.passedUnseen(seconds, status) && book_.holdsUnsent())
        returnChips(std::nullopt);
    // A round whose end went by unseen (the channel was down over it) is over all the same: the
    // server settled the chips it held, and they do not stay on show into the next round.
    if (roundEndWatch_.passedUnseen(seconds, status) && book_.accepted()) {
        book_.endRound();
        notify();
    }
    if (at.open.matches(seconds, status)) {
        newWheelRound();
        spinPhase_ = false;
        setShowResult(false);
        Utils::showImage(text(msg::kPlaceBetsImage), ctx);
        speak(ctx, msg::kPlaceBets);
        isManualBetCon(false);
    } else if (at.lastCall.matches(seconds, status)) {
        speak(ctx, msg::kLastCall);
    } else if (at.noMoreBets.matches(seconds, status)) {
        speak(ctx, msg::kNoMoreBets);
        betSubmitted_ = false;
    } else if (at.submit.matches(seconds, status)) {
        if (!betSubmitted_) {
            if (!betsConfirmed_) submitBets(ctx, /*evenEmpty*/ false);
            betSubmitted_ = true;
        }
    } else if (at.spin.matches(seconds, status)) {
        resultRequested_ = false;
        spinPhase_ = true;
        ctx.audio.stopTickSound();
        // Owned by the controller, so the wheel is started even if the screen closed meanwhile
        // (the wheel itself then does nothing). Once a round: a repeated tick would pile up
        // delayed starts, each playing the spin music again.
        if (firstInRound(at.spin))
            ctx.timers.after(timing_.wheelStartMs, ctx.session.lifetimeFor(this), [this] {
                ctx_->audio.playSpinMusic(text(msg::kSpinMusic));
                notifyStarts();
            });
    } else if (at.result.matches(seconds, status)) {
        if (!resultRequested_) {
            lastResults_.rouletteLastResultApi(1, ctx);
            resultRequested_ = true;
            endRoundAfter(timing_.tableClearMs, [this] {
                book_.endRound();
                lastBetCleared_ = false;
                notify();
            });
        }
    }
}

void RouletteWheelController::resetSession() {
    RoundController::resetSession();
    // As after a logout, "Specific Cancel Bet" waits for the next round's clearing point.
    clearAllData();
    showResult_ = false;
    betsConfirmed_ = false;
    spinPhase_ = false;
    betSubmitted_ = false;
    resultRequested_ = false;
    notify();
}

void RouletteWheelController::submitBets(AppContext& ctx, bool evenEmpty) {
    if (betsConfirmed_) return;
    const std::optional<games::BetList> list = book_.beginSubmission(evenEmpty);
    if (!list) return;
    notify();
    QPointer<RouletteWheelController> self(this);
    betViewModel_->rouletteBetApi(
        *list, gamesNo_, ctx,
        [self](games::SubmitOutcome outcome, const std::optional<QString>& why) {
            if (self) self->onSubmitted(outcome, why);
        });
}

void RouletteWheelController::onSubmitted(games::SubmitOutcome outcome,
                                          const std::optional<QString>& message) {
    if (outcome != games::SubmitOutcome::Accepted) return returnChips(message);
    book_.markAccepted();
    isManualBetCon(true);
}

void RouletteWheelController::returnChips(const std::optional<QString>& why) {
    if (book_.empty() && book_.isOpen()) return;
    book_.returnAll();
    Utils::show(why.value_or(text(games::kChipsReturnedNotice)), *ctx_);
    notify();
}

// --- bet operations ----------------------------------------------------------------------------

void RouletteWheelController::activeSingleBet(int code, qint64 amount, AppContext& ctx) {
    if (refusesWhileStale(ctx)) return;
    const games::ChipAttempt attempt{
        betsConfirmed_ || !book_.isOpen(),
        timerBetTime() <= kLockedAtOrBelow && (timerStatus() == 1 || timerStatus() == 2),
        selectedChip_,
        amount,
        ctx.states.get<ProfileViewModel>().wallet() < amount,
        needsTenOrMore(code) && amount < kSmallestOutsideChip};
    if (refuses(ctx, games::timingRefusal(attempt)) || refuses(ctx, games::chipRefusal(attempt)))
        return;
    const games::BetEntry* entry = games::findBet(book_.bets(), code);
    if ((entry ? entry->amount : 0) + amount > kPositionLimit)
        return speak(ctx, msg::kExceedsLimit);
    ctx.audio.playSpinMusic(text(msg::kCoinSound));
    book_.add(code, amount);
    notify();
}

void RouletteWheelController::clearLastBet(AppContext& ctx) {
    // The server holds the round's bets (or is deciding on them): nothing comes back yet.
    if (!book_.isOpen()) return speak(ctx, msg::kWaitNextRound);
    if (lastBetCleared_) return emit messageBar(text(msg::kClearOnlyOnce), kMessageBarMs);
    if (book_.empty()) return emit messageBar(text(msg::kNoBetsToClear), kMessageBarMs);
    book_.removeLast();
    lastBetCleared_ = true;
    notify();
    emit messageBar(text(msg::kLastBetCleared), kMessageBarMs);
}

void RouletteWheelController::clearAll(AppContext& ctx) {
    // The server holds the round's bets (or is deciding on them): crediting them here would
    // show points the player does not have.
    if (!book_.isOpen()) return speak(ctx, msg::kWaitNextRound);
    book_.clear();
    notify();
}

void RouletteWheelController::leaveWithUnsentChips() {
    if (book_.isOpen()) book_.clear();
    notify();
}

void RouletteWheelController::clearAllData() {
    book_.forget();
    submissionWatch_.reset();
    roundEndWatch_.reset();
    selectedChip_ = 0;
    lastBetCleared_ = true;
    notify();
}

}  // namespace kavra
