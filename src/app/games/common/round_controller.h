#pragma once

#include "app/games/common/chip_rules.h"
#include "app/games/common/phase_ticks.h"
#include "app/games/common/round_pace.h"

#include "app/net/timer_channel.h"
#include "platform/timers.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace kavra {

struct AppContext;

namespace games {
// What a table says while its ticks have stopped: on its banner, and when a chip is refused.
inline constexpr const char* kTicksStaleNotice = "Connection to the game lost. Reconnecting…";
}  // namespace games

// What every round controller shares: the last tick, the live timer connection and the hook
// where a game's phase table runs. A controller lives for the whole run; its screen comes and
// goes.
class RoundController : public QObject {
    Q_OBJECT
public:
    // `channel` is the game's own connection spec; it must outlive the controller.
    RoundController(const TimerChannelSpec& channel, AppContext& ctx, QObject* parent = nullptr);
    ~RoundController() override;

    int timerBetTime() const { return timerBetTime_; }
    int timerStatus() const { return timerStatus_; }

    // Opens a new live connection for the screen that is opening.
    virtual void connectToServer(AppContext& ctx);
    // Closes the connection and stops sound the way this game does.
    virtual void disConnectToServer();
    // Stores the tick and tells the listeners.
    virtual void setData(int seconds, int status);
    // When the signed-in player's session ends: the live connection closes and the last tick
    // is forgotten. A game adds its bets, totals, flags and selected chip; nothing of this
    // player is sent, shown or spoken in the next one's session.
    virtual void resetSession();

    TimerChannel& channel() { return channel_; }

    // --- the live ticks ------------------------------------------------------------------------
    // The server sends a tick every second. When none has come for this long (since the last
    // one, or since the table opened), the timer on show is no longer the server's: the table
    // says so and takes no chip until ticks come again.
    static constexpr int kTicksStaleAfterMs = 2000;
    bool ticksStale() const { return ticksStale_; }
    // The ticks dropped for coming faster than a round allows (see RoundPace).
    qint64 droppedTicks() const { return pace_.dropped(); }

    // --- the wheel drive: every wheel of the table follows these two signals ------------------
    // Starts the wheels, once a round. A stop that came before this start in the same round is
    // kept and follows at once, so the wheels run out to it instead of spinning on.
    void startWheel();
    // Runs the wheels out to `position`. Before the round's start, while that start is on its
    // way (expectWheelStart), it is kept for it; when no start is coming this round (the table
    // came in after it), the wheels are started now and run out to it, so they always come to
    // rest on the result.
    void stopWheel(int position);
    // The round's start is on its way (its tick came, its delay runs).
    void expectWheelStart() { wheelStartExpected_ = true; }
    // A new round (betting opens): a stop kept from the last one goes, so it can never end
    // the next spin.
    void newWheelRound();
    bool wheelSpinning() const { return wheelSpinning_; }
    // The position the wheels were last told to stop at.
    std::optional<int> wheelStopPosition() const { return wheelStop_; }

signals:
    void changed();
    void ticksStaleChanged(bool stale);
    void wheelStartRequested();
    void wheelStopRequested(int position);

protected:
    // Runs after setData for every tick that decoded; the games give their phase tables here.
    virtual void runPhaseTable(int seconds, int status);
    // Runs `step`, what the table does once its round is over (the chips the server settled
    // leave the table), `ms` from now or at the first tick of the next round, whichever comes
    // first. The delay is counted in the client's time and the round in the server's ticks; when
    // the next round opens sooner (a short result phase, a server whose clock runs faster), the
    // last round's clearing must not take the chips placed in the new one off the table before
    // they are sent. A step still waiting belongs to an earlier round and runs first. Owned by
    // the controller for the session: it outlives the screen, never the session.
    void endRoundAfter(int ms, std::function<void()> step);
    // True the first time it is asked for `row` in the round in play, false after that until a
    // new round begins. A row that asks the REST server for something (or starts a delayed
    // step) fires once a round through it, however often the server repeats its tick.
    bool firstInRound(TickPair row);
    void notify() { emit changed(); }
    // Says and shows a refusal of a chip (and redraws when it asks to); true when there was one.
    bool refuses(AppContext& ctx, const std::optional<games::ChipRefusal>& refusal);
    // Refuses a chip while the ticks are stale, saying why; true when it did.
    bool refusesWhileStale(AppContext& ctx);
    // Says one of the table's sentences (shown as a caption when speech is off).
    static void speak(AppContext& ctx, const char* utf8);

    AppContext* ctx_;

private:
    void onTick(int seconds, int status);
    void runRoundEnd();
    // (Re)starts the wait for the next tick, while the table is open.
    void watchTicks();
    void stopWatchingTicks();
    void setTicksStale(bool stale);

    TimerChannel channel_;
    games::RoundPace pace_;
    // The rows that fired in the round in play.
    std::vector<TickPair> firedThisRound_;
    int timerBetTime_ = 0;
    int timerStatus_ = 0;
    bool wheelSpinning_ = false;
    bool wheelStartedThisRound_ = false;
    bool wheelStartExpected_ = false;
    std::optional<int> wheelStop_;
    std::optional<int> keptStop_;
    // The round's end put off by endRoundAfter, and the place in the round of the tick that
    // put it off.
    std::function<void()> roundEnd_;
    RoundPlace roundEndPlace_ = 0;
    TimerId roundEndTimer_ = 0;
    TimerId staleTimer_ = 0;
    bool ticksStale_ = false;
};

}  // namespace kavra
