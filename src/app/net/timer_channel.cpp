#include "app/net/timer_channel.h"

#include "app/shell/audio.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTimer, "kavra.live", QtInfoMsg)

namespace kavra {

LiveOptions timerChannelOptions(QStringList transports) {
    LiveOptions o;
    o.transports = std::move(transports);
    return o;
}

TimerChannel::TimerChannel(const TimerChannelSpec& spec, LiveChannelFactory& factory, Audio& audio,
                           QObject* parent)
    : QObject(parent), spec_(spec), factory_(factory), audio_(audio) {}

TimerChannel::~TimerChannel() = default;

void TimerChannel::open() {
    // A new connection every time; an earlier one that was closed is not reused.
    connection_ = factory_.create(spec_.options);
    LiveConnection* c = connection_.get();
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
    if (connected_ == connected) return;
    connected_ = connected;
    emit connectedChanged(connected);
}

void TimerChannel::close() {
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
    if (spec_.close == CloseSteps::DisconnectTwiceThenStopBackground)
        audio_.stopBackground();
    else
        audio_.stopAudio();
}

}  // namespace kavra
