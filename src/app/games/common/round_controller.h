#pragma once

#include "app/net/timer_channel.h"

#include <QObject>

namespace kavra {

struct AppContext;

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

    TimerChannel& channel() { return channel_; }

signals:
    void changed();

protected:
    // Runs after setData for every tick that decoded; the games give their phase tables here.
    virtual void runPhaseTable(int seconds, int status);
    void notify() { emit changed(); }

    AppContext* ctx_;

private:
    void onTick(int seconds, int status);

    TimerChannel channel_;
    int timerBetTime_ = 0;
    int timerStatus_ = 0;
};

}  // namespace kavra
