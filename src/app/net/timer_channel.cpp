#include "app/net/timer_channel.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <utility>

Q_LOGGING_CATEGORY(lcTimer, "kavra.live", QtInfoMsg)

namespace kavra {

LiveOptions timerChannelOptions(QStringList transports) {
    LiveOptions o;
    o.transports = std::move(transports);
    return o;
}

namespace {
// The reason the Socket.IO client gives for a disconnect packet from the server.
constexpr const char* kServerDisconnect = "io server disconnect";
}  // namespace

TimerChannel::TimerChannel(const TimerChannelSpec& spec, LiveChannelFactory& factory,
                           Timers& timers, QObject* parent)
    : QObject(parent), spec_(spec), factory_(factory), timers_(timers) {}

TimerChannel::~TimerChannel() {
    cancelRetry();
}

void TimerChannel::open() {
    cancelRetry();
    retries_ = 0;
    // A new connection every time; an earlier one that was closed is not reused.
    connection_ = factory_.create(spec_.options);
    LiveConnection* c = connection_.get();
    c->on(QStringLiteral("connect"), [this](const std::vector<Json>&) { retries_ = 0; });
    c->on(QStringLiteral("disconnect"), [this](const std::vector<Json>& args) {
        if (!args.empty() && args.front().is_string() &&
            args.front().get_ref<const std::string&>() == kServerDisconnect)
            retryAfterServerDisconnect();
    });
    if (spec_.diagnostics) {
        for (const char* name : {"connect", "connect_error", "error", "disconnect", "reconnect",
                                 "reconnect_attempt"}) {
            const QString event = QString::fromLatin1(name);
            c->on(event, [event, this](const std::vector<Json>& args) {
                qCDebug(lcTimer) << spec_.event << event
                                 << (args.empty() ? QString() : json::dumpCompact(args.front()));
            });
        }
    }
    if (spec_.tracksConnection) {
        c->on(QStringLiteral("connect"), [this](const std::vector<Json>&) { setConnected(true); });
        c->on(QStringLiteral("disconnect"),
              [this](const std::vector<Json>&) { setConnected(false); });
    }
    c->on(spec_.event, [this](const std::vector<Json>& args) { onPayload(args); });
    c->connect();
}

void TimerChannel::onPayload(const std::vector<Json>& args) {
    const auto decoded = args.empty() ? std::nullopt : decodeTick(args.front(), spec_.payload);
    if (!decoded) {
        // A preview only: junk ticks may come a megabyte each, many a second.
        qCDebug(lcTimer) << spec_.event << "tick dropped:"
                         << (args.empty() ? QStringLiteral("(no payload)")
                                          : json::preview(args.front()));
        return;
    }
    emit tick(decoded->timerBetTime, decoded->timerStatus);
}

void TimerChannel::setConnected(bool connected) {
    // Repeats are swallowed: a "disconnect" event followed by the reset in close() gives one
    // connectedChanged(false), not two.
    if (connected_ == connected) return;
    // Stored before the signal, so a slot that leads back here with the same value returns at
    // once.
    connected_ = connected;
    emit connectedChanged(connected);
}

void TimerChannel::retryAfterServerDisconnect() {
    const LiveOptions& o = spec_.options;
    if (!o.reconnection.value_or(true) || retryTimer_ != 0) return;
    if (o.reconnectionAttempts && retries_ >= *o.reconnectionAttempts) {
        qCInfo(lcTimer) << spec_.event << "ended by the server;" << retries_
                        << "tries made, no more";
        return;
    }
    const int ms = liveReconnectDelayMs(o, retries_, QRandomGenerator::global()->generateDouble());
    ++retries_;
    qCInfo(lcTimer) << spec_.event << "ended by the server; trying again in" << ms << "ms";
    retryTimer_ = timers_.after(ms, this, [this] {
        retryTimer_ = 0;
        if (connection_) connection_->connect();
    });
}

void TimerChannel::cancelRetry() {
    timers_.cancel(std::exchange(retryTimer_, 0));
}

void TimerChannel::close() {
    // Nothing reconnects a channel its owner closed.
    cancelRetry();
    // Closing never fails towards the caller, even without a connection.
    if (LiveConnection* c = connection_.get()) {
        switch (spec_.close) {
            case CloseSteps::DisposeThenStopAll:
                c->disconnect();
                c->offAll();
                break;
            case CloseSteps::DisconnectTwiceThenStopBackground:
            case CloseSteps::DisconnectTwiceThenStopAll:
                c->disconnect();
                c->offAll();
                c->disconnect();
                break;
            case CloseSteps::DisconnectKeepHandlersThenStopAll:
                c->disconnect();
                break;
        }
    }
    if (spec_.tracksConnection) setConnected(false);
    // The channel owns no sound; whoever plays the table's sound stops what the spec says.
    emit closed(spec_.close == CloseSteps::DisconnectTwiceThenStopBackground
                    ? SoundsOnClose::Background
                    : SoundsOnClose::All);
}

}  // namespace kavra
