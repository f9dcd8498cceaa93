#include "app/games/timer36/timer36_controller.h"

#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_channel.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_log.h"
#include "app/games/timer36/timer36_messages.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"

#include <algorithm>

namespace kavra {

using namespace timer36;

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
}  // namespace

Timer36Controller::Timer36Controller(const Timer36Variant& variant, AppContext& ctx,
                                     QObject* parent)
    : RoundController(timer36ChannelSpec(variant.owner), ctx, parent), variant_(variant) {}

Timer36Controller::~Timer36Controller() = default;

// --- setters ---------------------------------------------------------------------------------

void Timer36Controller::setGamesNo(int n) {
    gamesNo_ = n;
    notify();
}

void Timer36Controller::notifyData(int position) {
    resultIndex_ = position;
    notify();
}

void Timer36Controller::indResult(bool flag) {
    showResult_ = flag;
    notify();
}

void Timer36Controller::isHideValue(bool flag) {
    hideValue_ = flag;
    notify();
}

void Timer36Controller::isShowButtons(bool flag) {
    bettingClosed_ = flag;
    notify();
}

void Timer36Controller::isManualBetCon(bool flag) {
    betsConfirmed_ = variant_.manualBetConTakesFlag ? flag : true;
    notify();
}

void Timer36Controller::isTenSecToResult(bool) {
    notify();
}

void Timer36Controller::setLastBets(BetList bets) {
    lastBets_ = std::move(bets);
    notify();
}

void Timer36Controller::chooseChip(int value) {
    selectedChip_ = value;
    removeMode_ = false;
    notify();
}

void Timer36Controller::enterRemoveMode() {
    removeMode_ = true;
    selectedChip_ = 0;
    notify();
}

// --- wheels ----------------------------------------------------------------------------------

void Timer36Controller::notifyStart() {
    wheelStop_.reset();
    emit wheelStartRequested();
}

void Timer36Controller::notifyStarts() {
    emit ballWheelStartRequested();
}

void Timer36Controller::notifyStop(int position) {
    wheelStop_ = position;
    emit wheelStopRequested(position);
}

void Timer36Controller::notifyStops(int position) {
    wheelStop_ = position;
    emit ballWheelStopRequested(position);
}

// --- phase table -----------------------------------------------------------------------------

void Timer36Controller::runPhaseTable(int seconds, int status) {
    if (!variant_.runsPhaseTable) return;
    AppContext& ctx = *ctx_;
    const Timer36PhaseTicks& at = variant_.ticks;

    const Timer36PhaseTexts& say = variant_.texts;

    if (at.open.matches(seconds, status)) {
        indResult(false);
        isShowButtons(false);
        Utils::showImage(text(say.openImage), ctx);
        speak(ctx, say.open);
        // Cleared directly: Zevar 36's isManualBetCon takes no flag and only ever confirms.
        betsConfirmed_ = false;
        notify();
    } else if (at.lastCall.matches(seconds, status)) {
        Utils::showImage(text(say.lastCallImage), ctx);
        speak(ctx, say.lastCall);
    } else if (at.close.matches(seconds, status)) {
        isTenSecToResult(true);
        isHideValue(true);
        isShowButtons(true);
        betSubmitted_ = false;
        Utils::showImage(text(say.closeImage), ctx);
        speak(ctx, say.close);
    } else if (at.submit.matches(seconds, status)) {
        if (!betSubmitted_) {
            if (!bets_.empty() && !betsConfirmed_)
                betViewModel(ctx).timer36BetApi(bets_, gamesNo_, ctx);
            betSubmitted_ = true;
        }
    } else if (at.wheelStart.matches(seconds, status)) {
        isTenSecToResult(false);
        resultRequested_ = false;
        // A variant whose wheels only ever stop (Zevar 36) has no spin to start or play to.
        if (variant_.registersWheelStart) {
            // Owned by the controller, so the wheel starts even if the screen has closed.
            ctx.timers.after(variant_.delays.wheelStartMs, this, [this] {
                ctx_->audio.playSpinMusic(text(variant_.texts.spinMusic));
                notifyStart();
                notifyStarts();
            });
        }
    } else if (at.result.matches(seconds, status)) {
        if (!resultRequested_) {
            lastResultViewModel(ctx).timer36LastResultApi(true, ctx);
            resultRequested_ = true;
            ctx.timers.after(variant_.delays.tableClearMs, this, [this] {
                totalBet_ = 0;
                bets_.clear();
                notify();
            });
        }
    }
}

// --- bet operations --------------------------------------------------------------------------

void Timer36Controller::activeSingleBet(int code, qint64 amount, AppContext& ctx) {
    // The coin sounds on every tap, also when the tap is refused below.
    ctx.audio.playSpinMusic(text(msg::kCoinSound));
    if (betsConfirmed_) return speak(ctx, msg::kWaitNextRound);
    if (timerBetTime() <= variant_.ticks.lockedAtOrBelow &&
        (timerStatus() == 1 || timerStatus() == 2)) {
        Utils::showImage(text(msg::kWaitToCompleteImage), ctx);
        return speak(ctx, msg::kWaitToComplete);
    }
    if (removeMode_) return resetOneByOne(code, ctx);
    // A stake of nothing (or less) is no chip at all.
    if (selectedChip_ == 0 || amount <= 0) {
        Utils::showImage(text(msg::kSelectChipsImage), ctx);
        speak(ctx, msg::kSelectChips);
        notify();
        return;
    }
    ProfileViewModel& profile = ctx.states.get<ProfileViewModel>();
    if (profile.wallet() < amount) return speak(ctx, msg::kNotEnoughBalance);
    if (isOutside(code) && amount < kOutsideMinimum) {
        Utils::showImage(text(msg::kGreaterThanTenImage), ctx);
        return speak(ctx, msg::kGreaterThanTen);
    }
    const qint64 limit = limitFor(code);
    if (BetEntry* entry = findBet(bets_, code)) {
        if (entry->amount + amount > limit) {
            playTTSMessage(text(msg::kExceedsLimit) + QString::number(limit));
            return;
        }
        entry->amount += amount;
    } else {
        // A single chip never exceeds a limit (the largest is 3000), so a new entry is not
        // compared with it.
        bets_.push_back({code, amount});
    }
    // The stake placed is the amount of this call (callers pass the selected chip), so the
    // total, the balance and the entry always move together.
    totalBet_ += amount;
    profile.deductBalance(amount);
    notify();
}

void Timer36Controller::resetOneByOne(int code, AppContext& ctx) {
    if (!findBet(bets_, code)) {
        Utils::showImage(text(msg::kSelectChipsImage), ctx);
        speak(ctx, msg::kSelectChips);
        return;
    }
    // Every entry on the code goes, so every one of them is returned (a repeat may have left
    // more than one entry on a code).
    qint64 removed = 0;
    std::erase_if(bets_, [code, &removed](const BetEntry& b) {
        if (b.gameId != code) return false;
        removed += b.amount;
        return true;
    });
    totalBet_ -= removed;
    creditBack(ctx, removed);
    notify();
}

void Timer36Controller::removeSingleBet(int code, AppContext& ctx) {
    if (!variant_.hasRemoveSingleBet) return;
    auto it = std::find_if(bets_.begin(), bets_.end(),
                           [code](const BetEntry& b) { return b.gameId == code; });
    if (it == bets_.end()) return;
    const qint64 amount = it->amount;
    bets_.erase(it);
    totalBet_ -= amount;
    creditBack(ctx, amount);
    notify();
}

void Timer36Controller::repeatBet(AppContext& ctx) {
    const qint64 sum = totalOf(lastBets_);
    ProfileViewModel& profile = ctx.states.get<ProfileViewModel>();
    if (profile.wallet() < sum) return;  // silently: the saved bets stay for a later try
    bets_.insert(bets_.end(), lastBets_.begin(), lastBets_.end());
    lastBets_.clear();
    profile.deductBalance(sum);
    // The screen offers repeat only on an empty table, where this is the sum; adding keeps the
    // total right should it ever be called with bets on the table.
    totalBet_ += sum;
    notify();
}

void Timer36Controller::doubleAllBets(AppContext& ctx) {
    const qint64 sum = totalOf(bets_);
    ProfileViewModel& profile = ctx.states.get<ProfileViewModel>();
    if (profile.wallet() < sum) return speak(ctx, msg::kNotEnoughToDouble);
    qint64 added = 0;
    bool capSpoken = false;
    for (BetEntry& b : bets_) {
        if (b.amount * 2 <= kDoubleCap) {
            added += b.amount;
            b.amount *= 2;
        } else if (!capSpoken) {
            speak(ctx, msg::kDoubleCapReached);
            capSpoken = true;
        }
    }
    totalBet_ += added;
    profile.deductBalance(added);
    notify();
}

void Timer36Controller::clearAll(AppContext& ctx) {
    const qint64 sum = totalOf(bets_);
    creditBack(ctx, sum);
    bets_.clear();
    totalBet_ = 0;
    notify();
}

void Timer36Controller::confirmBets(AppContext& ctx) {
    if (betsConfirmed_ || bets_.empty()) return;
    betViewModel(ctx).timer36BetApi(bets_, gamesNo_, ctx);
}

void Timer36Controller::playTTSMessage(const QString& message) {
    ctx_->audio.speakMessage(message);
}

void Timer36Controller::speak(AppContext& ctx, const char* message) {
    ctx.audio.speakMessage(text(message));
}

void Timer36Controller::creditBack(AppContext& ctx, qint64 points) {
    ctx.states.get<ProfileViewModel>().addBalance(points);
}

}  // namespace kavra
