#pragma once

#include "app/games/common/betting_round.h"
#include "app/games/common/coin_model.h"
#include "app/games/common/phase_ticks.h"
#include "platform/timers.h"

#include <array>
#include <functional>
#include <memory>

namespace kavra {

class AddBetViewModel;
class FunLastResultViewModel;

// The game's delays. A test against a server on a fast clock scales them with its ticks.
struct ZozErozidTiming {
    int clearAfterRoundMs = 3000;  // after the tick (1, 2): clear the table unless a win waits
    int revealMs = 5000;           // from the result's answer to showing it
    int inactivityMs = 60000 * 1000;
    ZozErozidTiming scaled(double factor) const;
};

// The ticks at which the round's phases happen.
struct ZozErozidPhaseTicks {
    TickPair close{5, 1};   // betting closes; the pending bets go
    TickPair spin{10, 2};   // the wheel starts
    TickPair result{8, 2};  // the round's result is requested
    TickPair settle{2, 2};  // the balance is fetched; the submission is re-armed
    TickPair clear{1, 2};   // the table is emptied
};

// The round controller of the ten-number wheel game: the selected chip, the pending bets and
// their total, the flags the screen reads, the message line, the live connection and the
// inactivity logout. It runs the phase table on the ticks and owns the round's sequence: the
// view models fetch and send, and hand their answers back through the callbacks it gives them.
// Every change ends with changed().
class ZozErozidController : public BettingRound {
    Q_OBJECT
public:
    static constexpr int kNumberCount = 10;
    static constexpr const char* kDefaultMessage = "Please Bet to Start Game . Minimum Bet=5";
    static constexpr const char* kBetTimeOver = "Bet Time is Over";
    static constexpr const char* kCollectMessage = "Please Collect Your Amount";
    static constexpr const char* kWinMessage = "Congratulations You Win";
    static constexpr const char* kNotEnough = "Not enough wallet balance!";
    static constexpr const char* kChipSound = "assets/sounds/placechip.mp3";
    static constexpr const char* kSpinMusic = "assets/sounds/movechakra.mp3";
    // The message line while a take is on its way.
    static constexpr const char* kTakingMessage = "Collecting your amount…";

    explicit ZozErozidController(AppContext& ctx, ZozErozidTiming timing = {},
                                 QObject* parent = nullptr);
    ~ZozErozidController() override;

    // `funStartWheel` and `funStopWheel`: the wheel view follows the round's wheel drive
    // (startWheel, stopWheel) from when it is made until it goes.
    void registerWheel(QWidget* wheel, std::function<void()> funStartWheel,
                       std::function<void(int index)> funStopWheel);

    // --- state, in the order the screen reads it -----------------------------------------------
    int selectedCoin() const { return selectedCoin_; }
    // The amount on a number, 0 when there is no record for it.
    qint64 amountOn(int number) const;
    bool hasBetOn(int number) const;
    bool centerGif() const { return centerGif_; }
    bool timerBlink() const { return timerBlink_; }
    bool betsLocked() const { return betsLocked_; }
    bool acceptPending() const { return acceptPending_; }
    const QString& message() const { return message_; }
    static const std::array<games::CoinModel, 8>& coins();
    static const std::array<int, kNumberCount>& numbers();
    bool roundSubmitted() const { return roundSubmitted_; }
    AddBetViewModel& betViewModel() { return *betViewModel_; }
    bool isConnected() const;
    const ZozErozidTiming& timing() const { return timing_; }

    // --- setters; each stores and notifies -----------------------------------------------------
    void setConnected(bool connected);
    void setMessage(const QString& text);
    void setCenterGif(bool on);
    void isBoolAccept(bool pending);
    void setTimerBlink(bool on);
    void setBetsLocked(bool locked);
    void setSelectedCoin(int value);

    // --- operations ------------------------------------------------------------------------------
    void connectToServer(AppContext& ctx) override;
    void disConnectToServer() override;
    void notifyStart();
    void notifyStop(int index);
    // One chip of `amount` on `number`.
    void activeFunBet(int number, qint64 amount, AppContext& ctx);
    void clearAll(AppContext& ctx);
    void stopAllSounds();
    // The sound service has no pause, and nothing resumes the table's sounds once they are
    // held, so holding them is stopping them.
    void pauseAllSounds() { stopAllSounds(); }
    void playTTSMessage();
    // "Bet Ok": the bets go through the shared bet view model and the table locks at once.
    void sendBetsNow(AppContext& ctx);
    // "Take": asks for the win on show, whatever it is; one request at a time.
    void takeAmount(AppContext& ctx);
    bool takeInFlight() const { return takeInFlight_; }
    // Fetches the last result (on opening the screen without speech, at the result tick with).
    void requestLastResult(bool speak, AppContext& ctx);
    // The exit confirmation's yes: leaves the table for the lobby.
    void leaveTable(AppContext& ctx);
    void dispose();
    // Unsent bets go back to no one (nothing was debited on the server); the chip, the flags,
    // the message, the inactivity timer and the connection go with the session.
    void resetSession() override;

protected:
    void sendList(const games::BetList& list, int gamesNo, bool viaShared, AppContext& ctx,
                  games::OnSubmitted done) override;
    void fetchResult(bool atResult, AppContext& ctx, games::OnResult done) override;
    int announceMs() const override { return timing_.revealMs; }
    // The balance comes at the round's settling tick, after the result.
    bool refreshesBalanceOnResult() const override { return false; }
    void onAccepted(const games::BetList& sent, const std::optional<QString>& message) override;
    void onChipsReturned(const games::BetList& returned,
                         const std::optional<QString>& why) override;
    void showNotice(const QString& text) override;
    void onAnnounced(int position) override;
    // Opening, the last result is shown as a round's is, a moment after the answer.
    void onLatestResult(int position) override;
    int quietRevealMs() const override { return timing_.revealMs; }
    void onEnteredBetting() override;

private:
    std::vector<games::PhaseRow> phaseRows();
    void resetInactivityTimer(AppContext& ctx);
    void logoutUser(AppContext& ctx);
    void refundAndEmpty(AppContext& ctx);
    FunLastResultViewModel& lastResults(AppContext& ctx);

    ZozErozidTiming timing_;
    int selectedCoin_ = 1;
    bool centerGif_ = false;
    bool timerBlink_ = false;
    bool betsLocked_ = false;
    bool acceptPending_ = false;
    QString message_;
    bool takeInFlight_ = false;
    bool roundSubmitted_ = false;
    bool connected_ = false;
    std::unique_ptr<AddBetViewModel> betViewModel_;
};

}  // namespace kavra
