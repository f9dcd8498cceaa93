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
    : BettingRound(zozErozidChannelSpec(),
                   games::RoundPoints{ZozErozidPhaseTicks{}.close, ZozErozidPhaseTicks{}.clear, 5,
                                      /*sendsGameNumber*/ false},
                   ctx, parent),
      timing_(timing),
      betViewModel_(std::make_unique<AddBetViewModel>(ctx)) {
    connect(&channel(), &TimerChannel::connectedChanged, this,
            [this](bool connected) { setConnected(connected); });
    setPhaseRows(phaseRows());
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
    const games::BetEntry* b = games::findBet(bets(), number);
    return b ? b->amount : 0;
}

bool ZozErozidController::hasBetOn(int number) const {
    return games::findBet(bets(), number) != nullptr;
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
    BettingRound::connectToServer(ctx);
}

void ZozErozidController::disConnectToServer() {
    // The channel disconnects (its handlers stay), clears the connected flag and stops all sound.
    RoundController::disConnectToServer();
    setConnected(false);
}

// --- wheel -------------------------------------------------------------------------------------

void ZozErozidController::registerWheel(QWidget* wheel, std::function<void()> funStartWheel,
                                        std::function<void(int)> funStopWheel) {
    followWheelDrive(wheel, std::move(funStartWheel), std::move(funStopWheel));
}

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

std::vector<games::PhaseRow> ZozErozidController::phaseRows() {
    const ZozErozidPhaseTicks at;
    return {
        {at.close,
         [this](AppContext& ctx) {
             newWheelRound();
             setMessage(text(kDefaultMessage));
             setTimerBlink(true);
             // Once per round, and only chips that were never sent: a list the server took
             // after "Bet Ok" is not sent a second time.
             if (book().holdsUnsent() && !roundSubmitted_) {
                 roundSubmitted_ = true;
                 isBoolAccept(false);
                 submit(ctx);
             }
             setBetsLocked(false);
         }},
        {at.spin,
         [this](AppContext&) {
             setMessage(text(kBetTimeOver));
             setTimerBlink(false);
             setCenterGif(true);
             notifyStart();
         }},
        {at.result,
         [this, at](AppContext& ctx) {
             // Once a round: a repeated tick would otherwise ask the REST server again.
             if (firstInRound(at.result)) requestResult(ctx);
         }},
        {at.settle,
         [this, at](AppContext& ctx) {
             roundSubmitted_ = false;
             if (firstInRound(at.settle)) ctx.states.get<ProfileViewModel>().profileApi(ctx);
             setMessage(text(kBetTimeOver));
             setBetsLocked(false);
         }},
        {at.clear,
         [this](AppContext&) {
             roundSubmitted_ = false;
             // Owned by the controller, which lives for the whole run: the table is cleared
             // even if the screen has closed, and later ticks do not cancel it; the next
             // round's first tick brings it forward, so that it never clears that round's chips.
             endRoundAfter(timing_.clearAfterRoundMs, [this] {
                 if (lastResults(*ctx_).winAmount() == 0) clearAll(*ctx_);
             });
             setMessage(text(kBetTimeOver));
             setBetsLocked(false);
             // The round's chips leave the table now; its next round opens for betting.
             endRoundNow();
             reopenBetting();
         }},
    };
}

void ZozErozidController::onEnteredBetting() {
    // Coming in during betting: the table takes chips, whatever an earlier visit locked.
    setBetsLocked(false);
}

void ZozErozidController::onLatestResult(int position) {
    onAnnounced(position);
}

void ZozErozidController::onAnnounced(int) {
    setCenterGif(false);
    if (lastResults(*ctx_).winAmount() > 0) {
        // The win is announced and at once replaced by the call to collect it.
        setMessage(text(kWinMessage));
        setMessage(text(kCollectMessage));
    }
}

void ZozErozidController::fetchResult(bool atResult, AppContext& ctx, games::OnResult done) {
    lastResults(ctx).funLastResultApi(atResult, ctx, std::move(done));
}

// --- bets --------------------------------------------------------------------------------------

void ZozErozidController::activeFunBet(int number, qint64 amount, AppContext& ctx) {
    resetInactivityTimer(ctx);
    if (!connected_ || refusesWhileStale(ctx)) return;
    // On its way to the server or taken by it, the table is locked like after "Bet Ok".
    if (!book().isOpen()) return;
    ctx.audio.playSpinMusic(text(kChipSound));
    if (number < 0 || number >= kNumberCount || amount <= 0) {
        qCWarning(lcZoz) << "bet ignored: number" << number << "amount" << amount;
        return;
    }
    if (ctx.states.get<ProfileViewModel>().wallet() < amount) return playTTSMessage();
    bookForChanges().add(number, amount);
    notify();
}

void ZozErozidController::refundAndEmpty(AppContext&) {
    // Chips on their way to the server, or taken by it, are the server's to settle.
    bookForChanges().clear();
    notify();
}

void ZozErozidController::clearAll(AppContext& ctx) {
    resetInactivityTimer(ctx);
    refundAndEmpty(ctx);
}

void ZozErozidController::sendList(const games::BetList& list, int, bool viaShared, AppContext& ctx,
                                   games::OnSubmitted done) {
    AddBetViewModel& vm = viaShared ? ctx.states.get<AddBetViewModel>() : *betViewModel_;
    vm.addBetApi(list, ctx, std::move(done));
}

void ZozErozidController::onAccepted(const games::BetList&, const std::optional<QString>& message) {
    setBetsLocked(true);
    // An answer whose message is not text ends its handling here.
    if (message) setMessage(*message);
}

void ZozErozidController::onChipsReturned(const games::BetList& returned,
                                          const std::optional<QString>& why) {
    if (why) setMessage(*why);
    setBetsLocked(false);
    BettingRound::onChipsReturned(returned, why);
}

void ZozErozidController::showNotice(const QString& message) {
    DarkUtils::show(message, *ctx_);
}

void ZozErozidController::sendBetsNow(AppContext& ctx) {
    // With no bets "Bet Ok" ignores the tap.
    if (betsLocked_ || book().empty()) return;
    if (confirmByHand(ctx, /*viaShared*/ true)) setBetsLocked(true);
}

void ZozErozidController::takeAmount(AppContext& ctx) {
    // One take at a time: a second tap while the first is out would be answered "No win to
    // take", and that answer would stay on the message line.
    if (takeInFlight_) return;
    takeInFlight_ = true;
    const QString before = message_;
    setMessage(text(kTakingMessage));
    FunLastResultViewModel& results = lastResults(ctx);
    QPointer<ZozErozidController> self(this);
    ctx.states.get<TakeAmountViewModal>().takeAmountApi(
        results.winAmount(), ctx,
        [self, &results, &ctx, before](const std::optional<QString>& message) {
            if (!self) return;
            self->takeInFlight_ = false;
            results.setWinAmount(0);
            results.setShowResult(false);
            self->clearAll(ctx);
            self->connectToServer(ctx);
            self->setMessage(message.value_or(before));
        },
        [self, before](const std::optional<QString>& message) {
            if (!self) return;
            self->takeInFlight_ = false;
            self->setMessage(message.value_or(before));
        });
}

FunLastResultViewModel& ZozErozidController::lastResults(AppContext& ctx) {
    return ctx.states.get<FunLastResultViewModel>();
}

void ZozErozidController::requestLastResult(bool speak, AppContext& ctx) {
    if (speak) return requestResult(ctx);
    learnGameNumber(ctx);
}

// --- sounds ------------------------------------------------------------------------------------

void ZozErozidController::stopAllSounds() {
    ctx_->audio.stopAudio();
}

void ZozErozidController::playTTSMessage() {
    ctx_->audio.speakMessage(text(kNotEnough));
}

// --- inactivity and leaving ----------------------------------------------------------------------

void ZozErozidController::resetInactivityTimer(AppContext& ctx) {
    restartInactivity(timing_.inactivityMs, ctx.session.lifetimeFor(this),
                      [this, &ctx] { logoutUser(ctx); });
}

void ZozErozidController::logoutUser(AppContext& ctx) {
    qCInfo(lcZoz) << "no activity for" << timing_.inactivityMs / 1000 << "s: signing out";
    disConnectToServer();
    refundAndEmpty(ctx);
    stopAllSounds();
    ctx.session.end(ctx, SessionEnd::Inactivity);
}

void ZozErozidController::resetSession() {
    BettingRound::resetSession();
    selectedCoin_ = 1;
    centerGif_ = false;
    timerBlink_ = false;
    betsLocked_ = false;
    acceptPending_ = false;
    takeInFlight_ = false;
    message_.clear();
    roundSubmitted_ = false;
    notify();
}

void ZozErozidController::leaveTable(AppContext& ctx) {
    disConnectToServer();
    clearAll(ctx);
    leaveWithUnsentChips();
    stopAllSounds();
    // Back to the one lobby: the table's page and all it holds go, rather than a new lobby
    // piling up on top of it at every visit.
    ctx.navigator.pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
}

void ZozErozidController::dispose() {
    stopInactivity();
    ctx_->audio.stopBackground();
}

}  // namespace kavra
