#pragma once

#include "app/net/live_channel.h"
#include "app/net/timer_tick.h"

#include <QObject>
#include <QPointer>

namespace kavra {

class Audio;

// How an owner closes its connection and which sounds it stops.
enum class CloseSteps {
    DisposeThenStopAll,                 // disconnect and drop handlers; stop all sound
    DisconnectTwiceThenStopBackground,  // disconnect, drop handlers, disconnect; background only
    DisconnectTwiceThenStopAll,         // disconnect, drop handlers, disconnect; all sound
    DisconnectKeepHandlersThenStopAll,  // disconnect only; handlers stay; all sound
};

// Everything that differs between the games' connections, as data. Each game keeps its own
// beside its variant.
struct TimerChannelSpec {
    QString event;
    LiveOptions options;
    TickPayload payload = TickPayload::TextOnly;
    bool diagnostics = false;       // connection events written to the debug console
    bool tracksConnection = false;  // keeps a connected flag from connect/disconnect
    CloseSteps close = CloseSteps::DisposeThenStopAll;
};

// The options every game's connection starts from: the given transports, nothing else set.
LiveOptions timerChannelOptions(QStringList transports);

// One owner's live timer connection: makes a new connection on each open(), decodes ticks and
// hands valid ones to the owner. A payload that does not decode is dropped and the stored
// tick stays as it was.
class TimerChannel : public QObject {
    Q_OBJECT
public:
    TimerChannel(const TimerChannelSpec& spec, LiveChannelFactory& factory, Audio& audio,
                 QObject* parent = nullptr);
    ~TimerChannel() override;

    void open();
    void close();
    bool hasConnection() const { return connection_ != nullptr; }
    // The connected flag of owners that track it; false before the first connect.
    bool isConnected() const { return connected_; }
    const TimerChannelSpec& spec() const { return spec_; }

signals:
    void tick(int timerBetTime, int timerStatus);
    void connectedChanged(bool connected);

private:
    void onPayload(const std::vector<Json>& args);
    void setConnected(bool connected);

    const TimerChannelSpec& spec_;
    LiveChannelFactory& factory_;
    Audio& audio_;
    std::unique_ptr<LiveConnection> connection_;
    bool connected_ = false;
};

}  // namespace kavra
