/*
 * Runs the roulette's round on top of BettingRound. A table of phase rows ties the server's ticks
 * to the opening, the calls, the automatic submission, the spin and the result request. Between
 * them, taps and the clear buttons change the book after passing their refusal checks, and
 * listeners are then notified. Bets leave through the bet view model, and results come from the
 * shared last-results view model. Flags guard the steps that must happen once a round, and each is
 * re-armed by an earlier phase or a delayed callback.
 */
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

// kTicks.submit and kTicks.result go to the base here and into phaseRows as well, so a change to
// the table reaches both.
RouletteWheelController::RouletteWheelController(AppContext& ctx, Timing timing, QObject* parent)
    : BettingRound(rouletteChannelSpec(),
                   games::RoundPoints{kTicks.submit, kTicks.result, kLockedAtOrBelow, true}, ctx,
                   parent),
      timing_(timing),
      betViewModel_(new RouletteBetViewModel(ctx, this)),
      lastResults_(ctx.states.get<RouletteLastResultViewModel>()) {
    setPhaseRows(phaseRows());
}

RouletteWheelController::~RouletteWheelController() = default;

// The result is a pocket's position on the wheel, not the number printed there, so it has to be
// looked up. A position off the wheel gives no number.
std::optional<QString> RouletteWheelController::resultNumber() const {
    if (!isWheelIndex(resultIndex_)) return std::nullopt;
    return wheelNumbers()[static_cast<size_t>(resultIndex_)].no;
}

// --- setters -----------------------------------------------------------------------------------

void RouletteWheelController::setData(int seconds, int status) {
    RoundController::setData(seconds, status);
    // The flag is read after the base has handled the tick. It is set at the spin and cleared when
    // betting opens, so the ticking stays silent while the wheel turns and the result is shown.
    if (!spinPhase_) ctx_->audio.playTickSound();
}

void RouletteWheelController::setBetValue(int value) {
    selectedChip_ = value;
    notify();
}

void RouletteWheelController::isManualBetCon(bool flag) {
    setConfirmed(flag);
}

void RouletteWheelController::setResultIndex(int position) {
    if (!isWheelIndex(position))
        qCDebug(lcRoulette) << "result position off the wheel:" << position;
    // A position off the wheel is stored all the same: resultNumber then yields nothing, where
    // keeping the old value would show the previous round's number.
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
    followWheelDrive(view, std::move(start), std::move(stop), /*onlyOnScreen*/ true);
}

// --- the round ---------------------------------------------------------------------------------

std::vector<games::PhaseRow> RouletteWheelController::phaseRows() {
    const PhaseTicks& at = kTicks;
    return {
        {at.open,
         [this](AppContext& ctx) {
             onEnteredBetting();
             Utils::showImage(text(msg::kPlaceBetsImage), ctx);
             speak(ctx, msg::kPlaceBets);
         }},
        {at.lastCall, [](AppContext& ctx) { speak(ctx, msg::kLastCall); }},
        {at.noMoreBets,
         [this](AppContext& ctx) {
             speak(ctx, msg::kNoMoreBets);
             betSubmitted_ = false;
         }},
        {at.submit,
         [this](AppContext& ctx) {
             // A repeated submit tick stops here. The flag is re-armed by the row for tick 9/1,
             // two seconds before this one at 7/1.
             if (betSubmitted_) return;
             submit(ctx);
             betSubmitted_ = true;
         }},
        {at.spin,
         [this](AppContext& ctx) {
             // Re-armed at 1/1 so that the result row at 7/2 can ask once for this round.
             resultRequested_ = false;
             spinPhase_ = true;
             ctx.audio.stopTickSound();
             startWheelsAfter(at.spin, timing_.wheelStartMs, msg::kSpinMusic);
         }},
        {at.result,
         [this](AppContext&) {
             // The player's single "clear last bet" returns in the callback that goes with the
             // table's clearing delay, 7000 ms by default, not when betting opens.
             askResultOnce(resultRequested_, timing_.tableClearMs,
                           [this] { lastBetCleared_ = false; });
         }},
    };
}

void RouletteWheelController::onEnteredBetting() {
    // The fields are set directly, not through their setters, so no listener is notified between
    // two of these steps.
    newWheelRound();
    spinPhase_ = false;
    showResult_ = false;
    reopenBetting();
}

void RouletteWheelController::onAnnounced(int position) {
    // The position must be in place before the result is shown: the other way round, the first
    // notification would present the previous round's number as the winner.
    setResultIndex(position);
    setShowResult(true);
}

void RouletteWheelController::fetchResult(bool atResult, AppContext& ctx, games::OnResult done) {
    lastResults_.rouletteLastResultApi(atResult ? 1 : 0, ctx, std::move(done));
}

void RouletteWheelController::sendList(const games::BetList& list, int gamesNo, bool,
                                       AppContext& ctx, games::OnSubmitted done) {
    betViewModel_->rouletteBetApi(list, gamesNo, ctx, std::move(done));
}

void RouletteWheelController::resetSession() {
    BettingRound::resetSession();
    // As after a logout, "Specific Cancel Bet" waits for the next round's clearing point.
    clearAllData();
    showResult_ = false;
    spinPhase_ = false;
    betSubmitted_ = false;
    resultRequested_ = false;
    notify();
}

void RouletteWheelController::submitBets(AppContext& ctx) {
    confirmByHand(ctx);
}

// --- bet operations ----------------------------------------------------------------------------

void RouletteWheelController::activeSingleBet(int code, qint64 amount, AppContext& ctx) {
    if (refusesWhileStale(ctx)) return;
    // The values are matched to ChipAttempt's fields by position, so their order has to follow
    // that struct.
    const games::ChipAttempt attempt{
        betsConfirmed() || !book().isOpen(),
        submitting(),
        timerBetTime() <= kLockedAtOrBelow && (timerStatus() == 1 || timerStatus() == 2),
        selectedChip_,
        amount,
        ctx.states.get<ProfileViewModel>().wallet() < amount,
        needsTenOrMore(code) && amount < kSmallestOutsideChip};
    // Timing is judged before the chip, and the first refusal ends the test, so the second is not
    // reached.
    if (refuses(ctx, games::timingRefusal(attempt)) || refuses(ctx, games::chipRefusal(attempt)))
        return;
    const games::BetEntry* entry = games::findBet(book().bets(), code);
    // The limit holds for each position and is inclusive: 4500 staked plus 500 makes 5000 and
    // passes, while 4600 plus 500 is refused. The book is still untouched at this point.
    if ((entry ? entry->amount : 0) + amount > kPositionLimit)
        return speak(ctx, msg::kExceedsLimit);
    ctx.audio.playSpinMusic(text(msg::kCoinSound));
    bookForChanges().add(code, amount);
    notify();
}

void RouletteWheelController::clearLastBet(AppContext& ctx) {
    // The server holds the round's bets (or is deciding on them): nothing comes back yet.
    if (refusesWhilePlaying(ctx)) return;
    // Tested before the empty book, so a player who has used the one clearing is told that, even
    // with no bets left.
    if (lastBetCleared_) return emit messageBar(text(msg::kClearOnlyOnce), kMessageBarMs);
    if (book().empty()) return emit messageBar(text(msg::kNoBetsToClear), kMessageBarMs);
    bookForChanges().removeLast();
    lastBetCleared_ = true;
    notify();
    emit messageBar(text(msg::kLastBetCleared), kMessageBarMs);
}

void RouletteWheelController::clearAll(AppContext& ctx) {
    // The server holds the round's bets (or is deciding on them): crediting them here would
    // show points the player does not have.
    if (refusesWhilePlaying(ctx)) return;
    // Neither reads nor sets lastBetCleared_, so clearing everything does not use up the single
    // "clear last bet".
    bookForChanges().clear();
    notify();
}

// Unlike clearAll this asks for no permission, also deselects the chip, and leaves clearLastBet
// blocked.
void RouletteWheelController::clearAllData() {
    bookForChanges().forget();
    selectedChip_ = 0;
    lastBetCleared_ = true;
    notify();
}

}  // namespace kavra
