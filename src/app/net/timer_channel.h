#pragma once

#include "app/net/live_channel.h"
#include "app/net/timer_tick.h"
#include "platform/timers.h"

#include <QObject>
#include <QPointer>

namespace kavra {

// How an owner closes its connection and which of the table's sounds stop with it.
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

// The sounds that stop when a channel closes, which the channel tells whoever plays them.
enum class SoundsOnClose { All, Background };

// The options every game's connection starts from: the given transports, nothing else set.
LiveOptions timerChannelOptions(QStringList transports);

// One owner's live timer connection: makes a new connection on each open(), decodes ticks and
// hands valid ones to the owner. A payload that does not decode is dropped and the stored
// tick stays as it was.
//
// A connection the server ends on purpose (its Socket.IO disconnect) is not retried by the
// Socket.IO client, which takes it for a final word; a table whose server restarts or sheds
// its connections would then stop for good. The channel tries it again itself, with the same
// backoff and within the same number of attempts as the client's own reconnection, until the
// owner closes it.
class TimerChannel : public QObject {
    Q_OBJECT
public:
    TimerChannel(const TimerChannelSpec& spec, LiveChannelFactory& factory, Timers& timers,
                 QObject* parent = nullptr);
    ~TimerChannel() override;

    void open();
    void close();
    // The connected flag of owners that track it; false before the first connect.
    bool isConnected() const { return connected_; }
    const TimerChannelSpec& spec() const { return spec_; }

    // Whether a retry after the server's own disconnect is waiting.
    bool retryPending() const { return retryTimer_ != 0; }

signals:
    void tick(int timerBetTime, int timerStatus);
    void connectedChanged(bool connected);
    // Sent by close(), whether a connection was open or not.
    void closed(SoundsOnClose sounds);

private:
    void onPayload(const std::vector<Json>& args);
    void setConnected(bool connected);
    void retryAfterServerDisconnect();
    void cancelRetry();

    const TimerChannelSpec& spec_;
    LiveChannelFactory& factory_;
    Timers& timers_;
    std::unique_ptr<LiveConnection> connection_;
    bool connected_ = false;
    // Retries made since the last connect, and the one waiting.
    int retries_ = 0;
    TimerId retryTimer_ = 0;
};

}  // namespace kavra
