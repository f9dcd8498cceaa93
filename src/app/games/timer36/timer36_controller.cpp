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
    : RoundController(timer36ChannelSpec(variant.owner), ctx, parent),
      variant_(variant),
      submissionWatch_(variant.ticks.submit.seconds, variant.ticks.submit.status),
      roundEndWatch_(variant.ticks.result.seconds, variant.ticks.result.status),
      book_([this](qint64 delta) {
          ProfileViewModel& profile = ctx_->states.get<ProfileViewModel>();
          delta < 0 ? profile.deductBalance(-delta) : profile.addBalance(delta);
      }) {}

Timer36Controller::~Timer36Controller() = default;

void Timer36Controller::resetSession() {
    RoundController::resetSession();
    showResult_ = false;
    hideValue_ = false;
    selectedChip_ = 0;
    book_.forget();
    submissionWatch_.reset();
    roundEndWatch_.reset();
    lastBets_.clear();
    bettingClosed_ = false;
    betsConfirmed_ = false;
    removeMode_ = false;
    betSubmitted_ = false;
    resultRequested_ = false;
    notify();
}

void Timer36Controller::followLastResults(Timer36LastResultViewModel& results) {
    results.setRound(variant_.delays.announceMs, variant_.lastResultAtResult);
    connect(&results, &Timer36LastResultViewModel::latestLoaded, this, [this](int games, int at) {
        setGamesNo(games);
        notifyData(at);
    });
    connect(&results, &Timer36LastResultViewModel::runOutRequested, this,
            [this](int at) { stopWheel(at); });
    connect(&results, &Timer36LastResultViewModel::announced, this, [this](int games, int at) {
        setGamesNo(games);
        notifyData(at);
        isHideValue(false);
        indResult(true);
    });
}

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

// --- phase table -----------------------------------------------------------------------------

void Timer36Controller::runPhaseTable(int seconds, int status) {
    if (!variant_.runsPhaseTable) return;
    AppContext& ctx = *ctx_;
    const Timer36PhaseTicks& at = variant_.ticks;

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

    const Timer36PhaseTexts& say = variant_.texts;

    if (at.open.matches(seconds, status)) {
        newWheelRound();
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
            if (!betsConfirmed_) submitBets(ctx);
            betSubmitted_ = true;
        }
    } else if (at.wheelStart.matches(seconds, status)) {
        isTenSecToResult(false);
        resultRequested_ = false;
        // A variant whose wheels only ever stop (Zevar 36) has no spin to start or play to.
        if (variant_.registersWheelStart && firstInRound(at.wheelStart)) {
            // Owned by the controller, so the wheel starts even if the screen has closed. Once
            // a round: a repeated tick would pile up delayed starts, each playing the music.
            ctx.timers.after(variant_.delays.wheelStartMs, ctx.session.lifetimeFor(this), [this] {
                ctx_->audio.playSpinMusic(text(variant_.texts.spinMusic));
                notifyStart();
                notifyStarts();
            });
        }
    } else if (at.result.matches(seconds, status)) {
        if (!resultRequested_) {
            lastResultViewModel(ctx).timer36LastResultApi(true, ctx);
            resultRequested_ = true;
            endRoundAfter(variant_.delays.tableClearMs, [this] {
                book_.endRound();
                notify();
            });
        }
    }
}

// --- bet operations --------------------------------------------------------------------------

void Timer36Controller::activeSingleBet(int code, qint64 amount, AppContext& ctx) {
    // The coin sounds on every tap, also when the tap is refused below.
    ctx.audio.playSpinMusic(text(msg::kCoinSound));
    const games::ChipAttempt attempt{betsConfirmed_ || !book_.isOpen(),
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
    if (const BetEntry* entry = findBet(book_.bets(), code);
        entry && entry->amount + amount > limit) {
        playTTSMessage(text(msg::kExceedsLimit) + QString::number(limit));
        return;
    }
    // The stake placed is the amount of this call (callers pass the selected chip), so the
    // total, the balance and the entry always move together.
    book_.add(code, amount);
    notify();
}

void Timer36Controller::resetOneByOne(int code, AppContext& ctx) {
    if (!book_.isOpen()) return speak(ctx, msg::kWaitNextRound);
    if (!findBet(book_.bets(), code)) {
        Utils::showImage(text(msg::kSelectChipsImage), ctx);
        speak(ctx, msg::kSelectChips);
        return;
    }
    // Every entry on the code goes, so every one of them is returned (a repeat may have left
    // more than one entry on a code).
    book_.removeAll(code);
    notify();
}

void Timer36Controller::removeSingleBet(int code, AppContext& ctx) {
    if (!variant_.hasRemoveSingleBet || !findBet(book_.bets(), code)) return;
    if (!book_.isOpen()) return speak(ctx, msg::kWaitNextRound);
    book_.removeFirst(code);
    notify();
}

void Timer36Controller::repeatBet(AppContext& ctx) {
    if (!book_.isOpen()) return speak(ctx, msg::kWaitNextRound);
    if (refusesWhileStale(ctx)) return;
    const qint64 sum = totalOf(lastBets_);
    if (ctx.states.get<ProfileViewModel>().wallet() < sum)
        return;  // silently: the saved bets stay for a later try
    // The screen offers repeat only on an empty table; appending keeps the total right should
    // it ever be called with bets on the table.
    book_.append(lastBets_);
    lastBets_.clear();
    notify();
}

void Timer36Controller::doubleAllBets(AppContext& ctx) {
    if (!book_.isOpen()) return speak(ctx, msg::kWaitNextRound);
    if (refusesWhileStale(ctx)) return;
    const qint64 sum = totalOf(book_.bets());
    if (ctx.states.get<ProfileViewModel>().wallet() < sum)
        return speak(ctx, msg::kNotEnoughToDouble);
    bool capSpoken = false;
    for (size_t i = 0; i < book_.bets().size(); ++i) {
        const qint64 amount = book_.bets()[i].amount;
        if (amount * 2 <= kDoubleCap) {
            book_.raise(i, amount);
        } else if (!capSpoken) {
            speak(ctx, msg::kDoubleCapReached);
            capSpoken = true;
        }
    }
    notify();
}

void Timer36Controller::clearAll(AppContext& ctx) {
    // Accepted chips are the server's until the result; chips on their way may be too.
    if (!book_.isOpen()) return speak(ctx, msg::kWaitNextRound);
    book_.clear();
    notify();
}

void Timer36Controller::leaveWithUnsentChips() {
    // Leaving gives back what was never sent; accepted chips stay in play for the result.
    if (book_.isOpen()) book_.clear();
    notify();
}

void Timer36Controller::confirmBets(AppContext& ctx) {
    if (betsConfirmed_) return;
    submitBets(ctx);
}

void Timer36Controller::submitBets(AppContext& ctx) {
    // One request at a time: a second confirm while one is out sends nothing.
    const std::optional<BetList> list = book_.beginSubmission();
    if (!list) return;
    notify();
    QPointer<Timer36Controller> self(this);
    betViewModel(ctx).timer36BetApi(
        *list, gamesNo_, ctx,
        [self, sent = *list](games::SubmitOutcome outcome, const std::optional<QString>& why) {
            if (self) self->onSubmitted(sent, outcome, why);
        });
}

void Timer36Controller::onSubmitted(const BetList& sent, games::SubmitOutcome outcome,
                                    const std::optional<QString>& message) {
    if (outcome != games::SubmitOutcome::Accepted) return returnChips(message);
    book_.markAccepted();
    isManualBetCon(true);
    setLastBets(sent);
}

void Timer36Controller::returnChips(const std::optional<QString>& why) {
    if (book_.empty() && book_.isOpen()) return;
    book_.returnAll();
    Utils::show(why.value_or(text(games::kChipsReturnedNotice)), *ctx_);
    notify();
}

void Timer36Controller::playTTSMessage(const QString& message) {
    ctx_->audio.speakMessage(message);
}

}  // namespace kavra
