#include "app/games/zozerozid/zozerozid_controller.h"

#include "app/games/zozerozid/zozerozid_channel.h"
#include "app/games/zozerozid/zozerozid_log.h"
#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/session_scope.h"
#include "app/shell/typed_registry.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace kavra {

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
}  // namespace

ZozErozidTiming ZozErozidTiming::scaled(double factor) const {
    ZozErozidTiming t = *this;
    t.clearAfterRoundMs = static_cast<int>(std::lround(clearAfterRoundMs * factor));
    t.revealMs = static_cast<int>(std::lround(revealMs * factor));
    return t;
}

ZozErozidController::ZozErozidController(AppContext& ctx, ZozErozidTiming timing, QObject* parent)
    : RoundController(zozErozidChannelSpec(), ctx, parent),
      timing_(timing),
      book_([this](qint64 delta) {
          ProfileViewModel& profile = ctx_->states.get<ProfileViewModel>();
          delta < 0 ? profile.deductBalance(-delta) : profile.addBalance(delta);
      }),
      betViewModel_(std::make_unique<AddBetViewModel>(ctx)) {
    connect(&channel(), &TimerChannel::connectedChanged, this,
            [this](bool connected) { setConnected(connected); });
    connect(this, &RoundController::wheelStartRequested, this, [this] {
        if (funStartWheel) funStartWheel();
    });
    connect(this, &RoundController::wheelStopRequested, this, [this](int index) {
        if (funStopWheel) funStopWheel(index);
    });
}

ZozErozidController::~ZozErozidController() {
    dispose();
}

const std::array<games::CoinModel, 8>& ZozErozidController::coins() {
    static const std::array<games::CoinModel, 8> list = [] {
        std::array<games::CoinModel, 8> out;
        const int values[] = {1, 5, 10, 50, 100, 500, 1000, 5000};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = {values[i], QString::number(values[i]),
                      QStringLiteral("assets/zoz_erozid/%1.png").arg(values[i])};
        return out;
    }();
    return list;
}

const std::array<int, ZozErozidController::kNumberCount>& ZozErozidController::numbers() {
    static const std::array<int, kNumberCount> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    return list;
}

qint64 ZozErozidController::amountOn(int number) const {
    const games::BetEntry* b = games::findBet(book_.bets(), number);
    return b ? b->amount : 0;
}

bool ZozErozidController::hasBetOn(int number) const {
    return games::findBet(book_.bets(), number) != nullptr;
}

bool ZozErozidController::inactivityTimerRunning() const {
    return inactivityTimer_ != 0 && ctx_->timers.isActive(inactivityTimer_);
}

bool ZozErozidController::isConnected() const {
    return connected_;
}

// --- setters -----------------------------------------------------------------------------------

void ZozErozidController::setConnected(bool connected) {
    connected_ = connected;
    notify();
}

void ZozErozidController::setMessage(const QString& message) {
    message_ = message;
    notify();
}

void ZozErozidController::setCenterGif(bool on) {
    centerGif_ = on;
    notify();
}

void ZozErozidController::isBoolAccept(bool pending) {
    acceptPending_ = pending;
    notify();
}

void ZozErozidController::setTimerBlink(bool on) {
    timerBlink_ = on;
    notify();
}

void ZozErozidController::setBetsLocked(bool locked) {
    betsLocked_ = locked;
    notify();
}

void ZozErozidController::setSelectedCoin(int value) {
    selectedCoin_ = value;
    notify();
}

// --- connection --------------------------------------------------------------------------------

void ZozErozidController::connectToServer(AppContext& ctx) {
    if (connected_) return;
    resetInactivityTimer(ctx);
    RoundController::connectToServer(ctx);
}

void ZozErozidController::disConnectToServer() {
    // The channel disconnects (its handlers stay), clears the connected flag and stops all sound.
    RoundController::disConnectToServer();
    setConnected(false);
}

// --- wheel -------------------------------------------------------------------------------------

void ZozErozidController::notifyStart() {
    startWheel();
    ctx_->audio.playSpinMusic(text(kSpinMusic));
    notify();
}

void ZozErozidController::notifyStop(int index) {
    stopWheel(index);
    notify();
}

// --- phase table -------------------------------------------------------------------------------

void ZozErozidController::runPhaseTable(int seconds, int status) {
    AppContext& ctx = *ctx_;
    const ZozErozidPhaseTicks at;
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
    if (at.close.matches(seconds, status)) {
        newWheelRound();
        setMessage(text(kDefaultMessage));
        setTimerBlink(true);
        // Once per round, and only chips that were never sent: a list the server took after
        // "Bet Ok" is not sent a second time.
        if (book_.holdsUnsent() && !roundSubmitted_) {
            roundSubmitted_ = true;
            isBoolAccept(false);
            sendBets(*betViewModel_, ctx);
        }
        setBetsLocked(false);
    } else if (at.spin.matches(seconds, status)) {
        setMessage(text(kBetTimeOver));
        setTimerBlink(false);
        setCenterGif(true);
        notifyStart();
    } else if (at.result.matches(seconds, status)) {
        // Once a round: a repeated tick would otherwise ask the REST server again each time.
        if (firstInRound(at.result)) requestLastResult(true, ctx);
    } else if (at.settle.matches(seconds, status)) {
        roundSubmitted_ = false;
        if (firstInRound(at.settle)) ctx.states.get<ProfileViewModel>().profileApi(ctx);
        setMessage(text(kBetTimeOver));
        setBetsLocked(false);
    } else if (at.clear.matches(seconds, status)) {
        roundSubmitted_ = false;
        // Owned by the controller, which lives for the whole run: the table is cleared even if
        // the screen has closed, and later ticks do not cancel it; the next round's first tick
        // brings it forward, so that it never clears that round's chips.
        endRoundAfter(timing_.clearAfterRoundMs, [this] {
            if (lastResults(*ctx_).winAmount() == 0) clearAll(*ctx_);
        });
        setMessage(text(kBetTimeOver));
        setBetsLocked(false);
        book_.endRound();
        notify();
    }
}

// --- bets --------------------------------------------------------------------------------------

void ZozErozidController::activeFunBet(int number, qint64 amount, AppContext& ctx) {
    resetInactivityTimer(ctx);
    if (!connected_ || refusesWhileStale(ctx)) return;
    // On its way to the server or taken by it, the table is locked like after "Bet Ok".
    if (!book_.isOpen()) return;
    ctx.audio.playSpinMusic(text(kChipSound));
    if (number < 0 || number >= kNumberCount || amount <= 0) {
        qCWarning(lcZoz) << "bet ignored: number" << number << "amount" << amount;
        return;
    }
    if (ctx.states.get<ProfileViewModel>().wallet() < amount) return playTTSMessage();
    book_.add(number, amount);
    notify();
}

void ZozErozidController::refundAndEmpty(AppContext&) {
    // Chips on their way to the server, or taken by it, are the server's to settle.
    book_.clear();
    notify();
}

void ZozErozidController::clearAll(AppContext& ctx) {
    resetInactivityTimer(ctx);
    refundAndEmpty(ctx);
}

bool ZozErozidController::sendBets(AddBetViewModel& vm, AppContext& ctx) {
    // One request at a time, and never the same round's list again once the server took it.
    const std::optional<games::BetList> list = book_.beginSubmission();
    if (!list) return false;
    notify();
    QPointer<ZozErozidController> self(this);
    vm.addBetApi(*list, ctx,
                 [self](games::SubmitOutcome outcome, const std::optional<QString>& message) {
                     if (self) self->onSubmitted(outcome, message);
                 });
    return true;
}

void ZozErozidController::onSubmitted(games::SubmitOutcome outcome,
                                      const std::optional<QString>& message) {
    if (outcome == games::SubmitOutcome::Accepted) {
        book_.markAccepted();
        setBetsLocked(true);
        // An answer whose message is not text ends its handling here.
        if (message) setMessage(*message);
        return;
    }
    if (message) setMessage(*message);
    setBetsLocked(false);
    returnChips(message);
}

void ZozErozidController::returnChips(const std::optional<QString>& why) {
    if (book_.empty() && book_.isOpen()) return;
    book_.returnAll();
    DarkUtils::show(why.value_or(text(games::kChipsReturnedNotice)), *ctx_);
    notify();
}

void ZozErozidController::sendBetsNow(AppContext& ctx) {
    if (betsLocked_) return;
    if (sendBets(ctx.states.get<AddBetViewModel>(), ctx)) setBetsLocked(true);
}

void ZozErozidController::takeAmount(AppContext& ctx) {
    FunLastResultViewModel& results = lastResults(ctx);
    ctx.states.get<TakeAmountViewModal>().takeAmountApi(
        results.winAmount(), ctx,
        [this, &results, &ctx](const std::optional<QString>& message) {
            results.setWinAmount(0);
            results.setShowResult(false);
            clearAll(ctx);
            connectToServer(ctx);
            if (message) setMessage(*message);
        },
        [this](const std::optional<QString>& message) {
            if (message) setMessage(*message);
        });
}

FunLastResultViewModel& ZozErozidController::lastResults(AppContext& ctx) {
    return ctx.states.get<FunLastResultViewModel>();
}

void ZozErozidController::requestLastResult(bool speak, AppContext& ctx) {
    FunLastResultViewModel::Hooks hooks;
    hooks.revealMs = timing_.revealMs;
    hooks.stopWheel = [this](int index) { notifyStop(index); };
    hooks.revealed = [this] { setCenterGif(false); };
    hooks.won = [this] {
        // The win is announced and at once replaced by the call to collect it.
        setMessage(text(kWinMessage));
        setMessage(text(kCollectMessage));
    };
    lastResults(ctx).funLastResultApi(speak, ctx, std::move(hooks));
}

// --- sounds ------------------------------------------------------------------------------------

void ZozErozidController::stopAllSounds() {
    ctx_->audio.stopAudio();
}

void ZozErozidController::pauseAllSounds() {
    // The sound service has no pause: players that have just been stopped stay silent, which is
    // what a pause after stopAllSounds amounts to.
}

void ZozErozidController::playTTSMessage() {
    ctx_->audio.speakMessage(text(kNotEnough));
}

// --- inactivity and leaving ----------------------------------------------------------------------

void ZozErozidController::resetInactivityTimer(AppContext& ctx) {
    ctx.timers.cancel(inactivityTimer_);
    inactivityTimer_ =
        ctx.timers.after(timing_.inactivityMs, ctx.session.lifetimeFor(this), [this, &ctx] {
            inactivityTimer_ = 0;
            logoutUser(ctx);
        });
}

void ZozErozidController::logoutUser(AppContext& ctx) {
    qCInfo(lcZoz) << "no activity for" << timing_.inactivityMs / 1000 << "s: signing out";
    disConnectToServer();
    refundAndEmpty(ctx);
    stopAllSounds();
    ctx.session.end(ctx, SessionEnd::Inactivity);
}

void ZozErozidController::resetSession() {
    RoundController::resetSession();
    if (inactivityTimer_ != 0) ctx_->timers.cancel(inactivityTimer_);
    inactivityTimer_ = 0;
    selectedCoin_ = 1;
    book_.forget();
    submissionWatch_.reset();
    roundEndWatch_.reset();
    centerGif_ = false;
    timerBlink_ = false;
    betsLocked_ = false;
    acceptPending_ = false;
    message_.clear();
    roundSubmitted_ = false;
    notify();
}

void ZozErozidController::leaveTable(AppContext& ctx) {
    disConnectToServer();
    clearAll(ctx);
    stopAllSounds();
    pauseAllSounds();
    // Back to the one lobby: the table's page and all it holds go, rather than a new lobby
    // piling up on top of it at every visit.
    ctx.navigator.pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
}

void ZozErozidController::dispose() {
    if (inactivityTimer_ != 0) ctx_->timers.cancel(inactivityTimer_);
    inactivityTimer_ = 0;
    funStartWheel = nullptr;
    funStopWheel = nullptr;
    ctx_->audio.stopBackground();
}

}  // namespace kavra
