#include "app/games/roulette/roulette_wheel_controller.h"

#include "app/games/roulette/roulette_bet_view_model.h"
#include "app/games/roulette/roulette_channel.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_log.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"

namespace kavra {

Q_LOGGING_CATEGORY(lcRoulette, "kavra.roulette")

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
      lastResults_(ctx.states.get<RouletteLastResultViewModel>()) {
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

void RouletteWheelController::notifyStarts() {
    emit wheelsStartRequested();
    if (wheelView_ && wheelView_->isVisible() && startWheels_) startWheels_();
}

void RouletteWheelController::notifyStops(int position) {
    emit wheelsStopRequested(position);
    if (wheelView_ && wheelView_->isVisible() && stopWheels_) stopWheels_(position);
}

// --- phase table -------------------------------------------------------------------------------

void RouletteWheelController::runPhaseTable(int seconds, int status) {
    AppContext& ctx = *ctx_;
    if (status == 1 && seconds == 52) {
        spinPhase_ = false;
        setShowResult(false);
        Utils::showImage(text(msg::kPlaceBetsImage), ctx);
        speak(ctx, msg::kPlaceBets);
        isManualBetCon(false);
    } else if (status == 1 && seconds == 26) {
        speak(ctx, msg::kLastCall);
    } else if (status == 1 && seconds == 9) {
        speak(ctx, msg::kNoMoreBets);
        betSubmitted_ = false;
    } else if (status == 1 && seconds == 7) {
        if (!betSubmitted_) {
            if (!bets_.empty() && !betsConfirmed_) submitBets(ctx);
            betSubmitted_ = true;
        }
    } else if (status == 1 && seconds == 1) {
        resultRequested_ = false;
        spinPhase_ = true;
        ctx.audio.stopTickSound();
        // Owned by the controller, so the wheel is started even if the screen closed meanwhile
        // (the wheel itself then does nothing).
        ctx.timers.after(timing_.wheelStartMs, this, [this] {
            ctx_->audio.playSpinMusic(text(msg::kSpinMusic));
            notifyStarts();
        });
    } else if (status == 2 && seconds == 7) {
        if (!resultRequested_) {
            lastResults_.rouletteLastResultApi(1, ctx);
            resultRequested_ = true;
            ctx.timers.after(timing_.tableClearMs, this, [this] {
                totalBet_ = 0;
                bets_.clear();
                lastBetCleared_ = false;
                notify();
            });
        }
    }
}

void RouletteWheelController::submitBets(AppContext& ctx) {
    QPointer<RouletteWheelController> self(this);
    betViewModel_->rouletteBetApi(bets_, gamesNo_, ctx, [self] {
        if (self) self->isManualBetCon(true);
    });
}

// --- bet operations ----------------------------------------------------------------------------

void RouletteWheelController::activeSingleBet(int code, qint64 amount, AppContext& ctx) {
    if (betsConfirmed_) return speak(ctx, msg::kWaitNextRound);
    if (timerBetTime() <= kLockedAtOrBelow && (timerStatus() == 1 || timerStatus() == 2)) {
        Utils::showImage(text(msg::kWaitToCompleteImage), ctx);
        return speak(ctx, msg::kWaitToComplete);
    }
    // A stake of nothing (or less) is no chip at all.
    if (selectedChip_ == 0 || amount <= 0) {
        Utils::showImage(text(msg::kSelectChipsImage), ctx);
        speak(ctx, msg::kSelectChips);
        notify();
        return;
    }
    ProfileViewModel& profile = ctx.states.get<ProfileViewModel>();
    if (profile.wallet() < amount) return speak(ctx, msg::kNotEnoughBalance);
    if (needsTenOrMore(code) && amount < kSmallestOutsideChip) {
        Utils::showImage(text(msg::kGreaterThanTenImage), ctx);
        return speak(ctx, msg::kGreaterThanTen);
    }
    if (games::BetEntry* entry = games::findBet(bets_, code)) {
        if (entry->amount + amount > kPositionLimit) return speak(ctx, msg::kExceedsLimit);
        entry->amount += amount;
    } else {
        if (amount > kPositionLimit) return speak(ctx, msg::kExceedsLimit);
        bets_.push_back({code, amount});
    }
    ctx.audio.playSpinMusic(text(msg::kCoinSound));
    totalBet_ += amount;
    profile.deductBalance(amount);
    notify();
}

void RouletteWheelController::clearLastBet(AppContext& ctx) {
    if (lastBetCleared_) return emit messageBar(text(msg::kClearOnlyOnce), kMessageBarMs);
    if (bets_.empty()) return emit messageBar(text(msg::kNoBetsToClear), kMessageBarMs);
    const games::BetEntry last = bets_.back();
    bets_.pop_back();
    totalBet_ -= last.amount;
    ctx.states.get<ProfileViewModel>().addBalance(last.amount);
    lastBetCleared_ = true;
    notify();
    emit messageBar(text(msg::kLastBetCleared), kMessageBarMs);
}

void RouletteWheelController::clearAll(AppContext& ctx) {
    ctx.states.get<ProfileViewModel>().addBalance(games::totalOf(bets_));
    bets_.clear();
    totalBet_ = 0;
    notify();
}

void RouletteWheelController::clearAllData() {
    bets_.clear();
    totalBet_ = 0;
    selectedChip_ = 0;
    lastBetCleared_ = true;
    notify();
}

void RouletteWheelController::speak(AppContext& ctx, const char* message) {
    ctx.audio.speakMessage(text(message));
}

}  // namespace kavra
