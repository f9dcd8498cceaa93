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
#include "app/shell/session_scope.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"

#include <QPointer>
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
    : BettingRound(timer36ChannelSpec(variant.owner),
                   games::RoundPoints{variant.ticks.submit, variant.ticks.result,
                                      variant.ticks.lockedAtOrBelow, true},
                   ctx, parent),
      variant_(variant) {
    setPhaseRows(phaseRows());
}

Timer36Controller::~Timer36Controller() = default;

void Timer36Controller::resetSession() {
    BettingRound::resetSession();
    showResult_ = false;
    hideValue_ = false;
    selectedChip_ = 0;
    lastBets_.clear();
    bettingClosed_ = false;
    removeMode_ = false;
    betSubmitted_ = false;
    resultRequested_ = false;
    notify();
}

// --- setters ---------------------------------------------------------------------------------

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
    setConfirmed(variant_.manualBetConTakesFlag ? flag : true);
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

// --- the round -------------------------------------------------------------------------------

std::vector<games::PhaseRow> Timer36Controller::phaseRows() {
    const Timer36PhaseTicks& at = variant_.ticks;
    const Timer36PhaseTexts& say = variant_.texts;
    return {
        {at.open,
         [this, say](AppContext& ctx) {
             onEnteredBetting();
             Utils::showImage(text(say.openImage), ctx);
             speak(ctx, say.open);
         }},
        {at.lastCall,
         [say](AppContext& ctx) {
             Utils::showImage(text(say.lastCallImage), ctx);
             speak(ctx, say.lastCall);
         }},
        {at.close,
         [this, say](AppContext& ctx) {
             isTenSecToResult(true);
             isHideValue(true);
             isShowButtons(true);
             betSubmitted_ = false;
             Utils::showImage(text(say.closeImage), ctx);
             speak(ctx, say.close);
         }},
        {at.submit,
         [this](AppContext& ctx) {
             if (betSubmitted_) return;
             submit(ctx);
             betSubmitted_ = true;
         }},
        {at.wheelStart,
         [this, at](AppContext&) {
             isTenSecToResult(false);
             resultRequested_ = false;
             startWheelsAfter(at.wheelStart, variant_.delays.wheelStartMs,
                              variant_.texts.spinMusic);
         }},
        {at.result,
         [this](AppContext&) { askResultOnce(resultRequested_, variant_.delays.tableClearMs); }},
    };
}

void Timer36Controller::onEnteredBetting() {
    newWheelRound();
    indResult(false);
    isShowButtons(false);
    // Cleared directly: Zevar 36's isManualBetCon takes no flag and only ever confirms.
    reopenBetting();
}

void Timer36Controller::onAnnounced(int position) {
    notifyData(position);
    isHideValue(false);
    indResult(true);
}

void Timer36Controller::fetchResult(bool atResult, AppContext& ctx, games::OnResult done) {
    lastResultViewModel(ctx).timer36LastResultApi(atResult && variant_.lastResultAtResult, ctx,
                                                  std::move(done));
}

void Timer36Controller::sendList(const games::BetList& list, int gamesNo, bool, AppContext& ctx,
                                 games::OnSubmitted done) {
    betViewModel(ctx).timer36BetApi(list, gamesNo, ctx, std::move(done));
}

void Timer36Controller::onAccepted(const BetList& sent, const std::optional<QString>&) {
    isManualBetCon(true);
    setLastBets(sent);
}

void Timer36Controller::onChipsReturned(const BetList& returned,
                                        const std::optional<QString>& why) {
    // A list that did not go through can be put down again with Repeat, rather than by hand.
    if (lastBets_.empty()) lastBets_ = returned;
    BettingRound::onChipsReturned(returned, why);
}

// --- bet operations --------------------------------------------------------------------------

void Timer36Controller::activeSingleBet(int code, qint64 amount, AppContext& ctx) {
    // The coin sounds on every tap, also when the tap is refused below.
    ctx.audio.playSpinMusic(text(msg::kCoinSound));
    const games::ChipAttempt attempt{betsConfirmed() || !book().isOpen(),
                                     submitting(),
                                     timerBetTime() <= variant_.ticks.lockedAtOrBelow &&
                                         (timerStatus() == 1 || timerStatus() == 2),
                                     selectedChip_,
                                     amount,
                                     ctx.states.get<ProfileViewModel>().wallet() < amount,
                                     isOutside(code) && amount < kOutsideMinimum};
    if (refuses(ctx, games::timingRefusal(attempt))) return;
    if (removeMode_) return resetOneByOne(code, ctx);
    if (refusesWhileStale(ctx)) return;
    if (refuses(ctx, games::chipRefusal(attempt))) return;
    const qint64 limit = limitFor(code);
    // A single chip never exceeds a limit (the largest is 3000), so a new entry is not
    // compared with it.
    if (const BetEntry* entry = findBet(book().bets(), code);
        entry && entry->amount + amount > limit) {
        playTTSMessage(text(msg::kExceedsLimit) + QString::number(limit));
        return;
    }
    // The stake placed is the amount of this call (callers pass the selected chip), so the
    // total, the balance and the entry always move together.
    bookForChanges().add(code, amount);
    notify();
}

void Timer36Controller::resetOneByOne(int code, AppContext& ctx) {
    if (refusesWhilePlaying(ctx)) return;
    if (!findBet(book().bets(), code)) {
        Utils::showImage(text(msg::kSelectChipsImage), ctx);
        speak(ctx, msg::kSelectChips);
        return;
    }
    // Every entry on the code goes, so every one of them is returned (a repeat may have left
    // more than one entry on a code).
    bookForChanges().removeAll(code);
    notify();
}

void Timer36Controller::removeSingleBet(int code, AppContext& ctx) {
    if (!variant_.hasRemoveSingleBet || !findBet(book().bets(), code)) return;
    if (refusesWhilePlaying(ctx)) return;
    bookForChanges().removeFirst(code);
    notify();
}

void Timer36Controller::repeatBet(AppContext& ctx) {
    if (refusesWhilePlaying(ctx)) return;
    if (refusesWhileStale(ctx)) return;
    const qint64 sum = totalOf(lastBets_);
    if (ctx.states.get<ProfileViewModel>().wallet() < sum)
        return;  // silently: the saved bets stay for a later try
    // The screen offers repeat only on an empty table; appending keeps the total right should
    // it ever be called with bets on the table.
    bookForChanges().append(lastBets_);
    lastBets_.clear();
    notify();
}

void Timer36Controller::doubleAllBets(AppContext& ctx) {
    if (refusesWhilePlaying(ctx)) return;
    if (refusesWhileStale(ctx)) return;
    const qint64 sum = totalOf(book().bets());
    if (ctx.states.get<ProfileViewModel>().wallet() < sum)
        return speak(ctx, msg::kNotEnoughToDouble);
    bool capSpoken = false;
    for (size_t i = 0; i < book().bets().size(); ++i) {
        const qint64 amount = book().bets()[i].amount;
        if (amount * 2 <= kDoubleCap) {
            bookForChanges().raise(i, amount);
        } else if (!capSpoken) {
            speak(ctx, msg::kDoubleCapReached);
            capSpoken = true;
        }
    }
    notify();
}

void Timer36Controller::clearAll(AppContext& ctx) {
    // Accepted chips are the server's until the result; chips on their way may be too.
    if (refusesWhilePlaying(ctx)) return;
    bookForChanges().clear();
    notify();
}

void Timer36Controller::confirmBets(AppContext& ctx) {
    confirmByHand(ctx);
}

void Timer36Controller::playTTSMessage(const QString& message) {
    ctx_->audio.speakMessage(message);
}

}  // namespace kavra
