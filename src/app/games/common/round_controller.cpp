#include "app/games/common/round_controller.h"

#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/session_scope.h"

#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcRound, "kavra.game.round", QtInfoMsg)

namespace kavra {

RoundController::RoundController(const TimerChannelSpec& channel, AppContext& ctx, QObject* parent)
    : QObject(parent),
      ctx_(&ctx),
      channel_(channel, ctx.live, ctx.timers),
      pace_(ctx.timers, this) {
    connect(&channel_, &TimerChannel::tick, this, &RoundController::onTick);
    connect(&channel_, &TimerChannel::closed, this, [this](SoundsOnClose sounds) {
        if (sounds == SoundsOnClose::Background)
            ctx_->audio.stopBackground();
        else
            ctx_->audio.stopAudio();
    });
}

RoundController::~RoundController() = default;

void RoundController::connectToServer(AppContext& ctx) {
    ctx_ = &ctx;
    // A new connection joins the server's rounds wherever they are: its first tick begins a
    // round, whatever an earlier visit saw.
    pace_.forget();
    channel_.open();
    watchTicks();
}

void RoundController::disConnectToServer() {
    stopWatchingTicks();
    channel_.close();
}

void RoundController::watchTicks() {
    ctx_->timers.cancel(staleTimer_);
    staleTimer_ = ctx_->timers.after(kTicksStaleAfterMs, this, [this] {
        staleTimer_ = 0;
        qCInfo(lcRound).noquote() << channel_.spec().event << "no tick for" << kTicksStaleAfterMs
                                  << "ms";
        setTicksStale(true);
    });
}

void RoundController::stopWatchingTicks() {
    ctx_->timers.cancel(std::exchange(staleTimer_, 0));
    // A closed table waits for nothing; the next opening watches afresh.
    setTicksStale(false);
}

void RoundController::setTicksStale(bool stale) {
    if (ticksStale_ == stale) return;
    ticksStale_ = stale;
    emit ticksStaleChanged(stale);
    notify();
}

bool RoundController::refusesWhileStale(AppContext& ctx) {
    if (!ticksStale_) return false;
    speak(ctx, games::kTicksStaleNotice);
    return true;
}

void RoundController::setData(int seconds, int status) {
    timerBetTime_ = seconds;
    timerStatus_ = status;
    notify();
}

void RoundController::resetSession() {
    disConnectToServer();
    timerBetTime_ = 0;
    timerStatus_ = 0;
    pace_.forget();
    firedThisRound_.clear();
    wheelSpinning_ = false;
    newWheelRound();
    // The ended session's round is no one's to clear: its step goes without running.
    ctx_->timers.cancel(std::exchange(roundEndTimer_, 0));
    roundEnd_ = nullptr;
}

void RoundController::startWheel() {
    // One start a round: every wheel of the table hears it once, however many of them ask.
    if (wheelSpinning_ || wheelStartedThisRound_) return;
    wheelSpinning_ = true;
    wheelStartedThisRound_ = true;
    wheelStartExpected_ = false;
    emit wheelStartRequested();
    // The result came first (its answer beat the start's delay): run out to it now.
    if (const std::optional<int> kept = std::exchange(keptStop_, std::nullopt)) {
        wheelSpinning_ = false;
        emit wheelStopRequested(*kept);
    }
}

void RoundController::stopWheel(int position) {
    // A second word of the same stop (both wheels are told, or the announcement repeats it)
    // changes nothing for wheels already running out to it.
    if (!wheelSpinning_ && wheelStop_ == position &&
        (wheelStartedThisRound_ || keptStop_ == position))
        return;
    // No start is coming this round (the table came in after its tick): start now, so that the
    // wheels run out to the result instead of staying where they were.
    if (!wheelSpinning_ && !wheelStartedThisRound_ && !wheelStartExpected_) {
        keptStop_ = position;
        wheelStop_ = position;
        return startWheel();
    }
    // Before this round's start the stop is kept for it; after it (the spin's own stop) it is
    // only passed on.
    if (!wheelSpinning_ && !wheelStartedThisRound_) keptStop_ = position;
    wheelStop_ = position;
    wheelSpinning_ = false;
    emit wheelStopRequested(position);
}

void RoundController::newWheelRound() {
    keptStop_.reset();
    wheelStartedThisRound_ = false;
    wheelStartExpected_ = false;
    // A spin whose result never came (a failed request) is started afresh by the next round.
    wheelSpinning_ = false;
}

void RoundController::runPhaseTable(int, int) {}

void RoundController::endRoundAfter(int ms, std::function<void()> step) {
    runRoundEnd();
    roundEnd_ = std::move(step);
    roundEndPlace_ = roundPlace(timerBetTime_, timerStatus_);
    roundEndTimer_ =
        ctx_->timers.after(ms, ctx_->session.lifetimeFor(this), [this] { runRoundEnd(); });
}

bool RoundController::firstInRound(TickPair row) {
    for (const TickPair& fired : firedThisRound_)
        if (fired.matches(row.seconds, row.status)) return false;
    firedThisRound_.push_back(row);
    return true;
}

void RoundController::runRoundEnd() {
    ctx_->timers.cancel(std::exchange(roundEndTimer_, 0));
    if (const std::function<void()> step = std::exchange(roundEnd_, nullptr)) step();
}

void RoundController::onTick(int seconds, int status) {
    switch (pace_.admit(seconds, status)) {
        case games::RoundPace::Verdict::Dropped:
            if (pace_.reportDue())
                qCWarning(lcRound).nospace().noquote()
                    << channel_.spec().event << ": ticks faster than a round allows are dropped ("
                    << pace_.dropped() << " so far)";
            return;
        case games::RoundPace::Verdict::NewRound:
            firedThisRound_.clear();
            break;
        case games::RoundPace::Verdict::SameRound:
            break;
    }
    // Only a tick the table acts on shows the server's timer moving: ticks dropped for coming
    // too fast do not keep it live.
    if (staleTimer_ != 0 || ticksStale_) {
        watchTicks();
        setTicksStale(false);
    }
    // The next round has begun while the last one's end was still put off: that end is due
    // now, before anything of this round happens (its phase rows, its first chip).
    if (roundEnd_ && status > 0 && roundPlace(seconds, status) < roundEndPlace_) runRoundEnd();
    setData(seconds, status);
    runPhaseTable(seconds, status);
}

bool RoundController::refuses(AppContext& ctx, const std::optional<games::ChipRefusal>& refusal) {
    if (!refusal) return false;
    if (refusal->picture) Utils::showImage(QString::fromUtf8(refusal->picture), ctx);
    speak(ctx, refusal->spoken);
    if (refusal->redraw) notify();
    return true;
}

void RoundController::speak(AppContext& ctx, const char* utf8) {
    ctx.audio.speakMessage(QString::fromUtf8(utf8));
}

}  // namespace kavra
