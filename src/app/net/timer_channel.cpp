/*
 * Runs one owner's live timer feed. open() builds a connection from the owner's spec, registers
 * handlers and connects; each payload of the spec's event is then decoded and either emitted as a
 * tick or dropped. The spec also decides about logging, connection tracking and the closing steps.
 * close() carries out those steps and stops audio, but keeps the connection object until the next
 * open() replaces it or the channel is destroyed.
 */
#include "app/net/timer_channel.h"

#include "app/shell/audio.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTimer, "kavra.live")

namespace kavra {

namespace {

// Sets the transports alone, so the remaining settings stay with the client's defaults.
LiveOptions defaults(QStringList transports) {
    LiveOptions o;
    o.transports = std::move(transports);
    return o;
}

TimerChannelSpec make(QString event, LiveOptions options, TickPayload payload, bool diagnostics,
                      bool tracksConnection, CloseSteps close) {
    return TimerChannelSpec{std::move(event), std::move(options), payload,
                            diagnostics,      tracksConnection,   close};
}

}  // namespace

// All four specs are built on the first call, whichever owner is asked for, and live until the
// program ends, so the returned reference can be kept.
const TimerChannelSpec& TimerChannelSpec::of(TimerOwner owner) {
    static const TimerChannelSpec divi =
        make(QStringLiteral("zor_divi36"), defaults({QStringLiteral("websocket")}),
             TickPayload::TextOnly, false, false, CloseSteps::DisconnectTwiceThenStopBackground);
    static const TimerChannelSpec zevar = [] {
        LiveOptions o = defaults({QStringLiteral("polling"), QStringLiteral("websocket")});
        // open() calls connect() itself, so a channel with this spec still connects.
        o.autoConnect = false;
        o.reconnection = true;
        // With the 1000 ms spacing below, five attempts add up to about 5 s of waiting, besides
        // the time the attempts themselves take.
        o.reconnectionAttempts = 5;
        // Evenly spaced attempts, 1000 ms apart: no growing backoff and no jitter.
        o.reconnectionDelayMs = 1000;
        o.reconnectionDelayMaxMs = 1000;
        o.randomizationFactor = 0;
        return make(QStringLiteral("zor_zevar36"), o, TickPayload::TextOrObject, true, false,
                    CloseSteps::DisconnectTwiceThenStopAll);
    }();
    // The roulette rounds run on the Zevar 36 timer.
    static const TimerChannelSpec roulette =
        make(QStringLiteral("zor_zevar36"), defaults({QStringLiteral("websocket")}),
             TickPayload::TextOnly, false, false, CloseSteps::DisposeThenStopAll);
    static const TimerChannelSpec zoz =
        make(QStringLiteral("zor_zozerozid"), defaults({QStringLiteral("websocket")}),
             TickPayload::TextOnly, false, true, CloseSteps::DisconnectKeepHandlersThenStopAll);
    switch (owner) {
        case TimerOwner::Divi36:
            return divi;
        case TimerOwner::Zevar36:
            return zevar;
        case TimerOwner::Roulette:
            return roulette;
        case TimerOwner::ZozErozid:
            return zoz;
    }
    // Reached only by a value outside the enumerators; a reference has to be returned, so Divi36
    // stands in.
    return divi;
}

TimerChannel::TimerChannel(const TimerChannelSpec& spec, LiveChannelFactory& factory, Audio& audio,
                           QObject* parent)
    : QObject(parent), spec_(spec), factory_(factory), audio_(audio) {}

TimerChannel::~TimerChannel() = default;

// Does not run close() first: replacing a connection that is still open skips the spec's closing
// steps and leaves the connected state as it was.
void TimerChannel::open() {
    // A new connection every time; an earlier one that was closed is not reused.
    connection_ = factory_.create(spec_.options);
    LiveConnection* c = connection_.get();
    if (spec_.diagnostics) {
        for (const char* name : {"connect", "connect_error", "error", "disconnect", "reconnect",
                                 "reconnect_attempt"}) {
            const QString event = QString::fromLatin1(name);
            // The name is captured by value because the handler outlives the loop pass that made
            // it.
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
    // Comes after the on() calls, so that events resulting from it find their handlers registered.
    c->connect();
}

void TimerChannel::onPayload(const std::vector<Json>& args) {
    // Only the first argument counts. The empty check must come first, since front() on an empty
    // vector is undefined.
    const auto decoded = args.empty() ? std::nullopt : decodeTick(args.front(), spec_.payload);
    if (!decoded) {
        qCDebug(lcTimer) << spec_.event << "tick dropped:"
                         << (args.empty() ? QStringLiteral("(no payload)")
                                          : json::dumpCompact(args.front()));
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

void TimerChannel::close() {
    // Closing never fails towards the caller, even without a connection.
    if (LiveConnection* c = connection_.get()) {
        switch (spec_.close) {
            case CloseSteps::DisposeThenStopAll:
                // Handlers are still registered at this point, so an event raised during
                // disconnect() can reach them; offAll() comes after.
                c->disconnect();
                c->offAll();
                break;
            case CloseSteps::DisconnectTwiceThenStopBackground:
            // Both kinds treat the connection alike and differ only in the audio call at the end.
            case CloseSteps::DisconnectTwiceThenStopAll:
                c->disconnect();
                c->offAll();
                c->disconnect();
                break;
            // The handlers stay, so a late "disconnect" event may call setConnected(false) again,
            // which then changes nothing.
            case CloseSteps::DisconnectKeepHandlersThenStopAll:
                c->disconnect();
                break;
        }
    }
    // Resets the state without waiting for a "disconnect" event, and also when there is no
    // connection.
    if (spec_.tracksConnection) setConnected(false);
    // Of the specs built above, only Divi36's takes this branch. One of the two audio calls runs
    // even if open() was never called.
    if (spec_.close == CloseSteps::DisconnectTwiceThenStopBackground)
        audio_.stopBackground();
    else
        audio_.stopAudio();
}

}  // namespace kavra
