/*
 * Runs one Engine.IO session from opening to close over a current transport, and tries to move it
 * from polling to WebSocket through a second one, the probe. Transport callbacks are told apart by
 * comparing their pointer with these two, so a replaced transport is ignored. Outgoing packets
 * gather in one write buffer that flush() empties when the session is open, the transport is
 * writable and no upgrade is in progress. A session opens once; after it is closed it accepts
 * nothing more.
 */
#include "sio/engine_session.h"

#include "sio/polling_transport.h"
#include "sio/sio_log.h"
#include "sio/websocket_transport.h"

namespace sio {

namespace {

const QString kPolling = QStringLiteral("polling");
const QString kWebSocket = QStringLiteral("websocket");

// A poll may wait a whole ping interval for the server; its time-out lies this far beyond the
// heartbeat window so that a missing ping is reported as a ping time-out first.
constexpr int kRequestTimeoutMarginMs = 1000;

}  // namespace

EngineSession::EngineSession(EngineConfig config, QNetworkAccessManager* nam,
                             EngineListener* listener, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_nam(nam), m_listener(listener) {
    m_heartbeat.setSingleShot(true);
    // A single-shot deadline that restartHeartbeat() pushes back on each server ping. If it runs
    // out, the session ends.
    connect(&m_heartbeat, &QTimer::timeout, this, [this] {
        finish(QStringLiteral("ping timeout"),
               QStringLiteral("no ping from the server within %1 ms")
                   .arg(m_handshake.pingIntervalMs + m_handshake.pingTimeoutMs));
    });
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this,
            [this] { discardProbe(QStringLiteral("no answer to the probe")); });
}

EngineSession::~EngineSession() {
    if (m_probe) m_probe->abort();
    if (m_transport) m_transport->abort();
}

QString EngineSession::transportName() const {
    return m_transport ? m_transport->name() : QString();
}

// An empty sid asks for a new session, while the probe passes the current sid to join the existing
// one. Any name other than "websocket" gives polling, so open() filters out unknown names first.
Transport* EngineSession::createTransport(const QString& name, const QString& sid) {
    TransportConfig config = m_config.transport;
    config.sid = sid;
    if (name == kWebSocket) return new WebSocketTransport(std::move(config), this, this);
    return new PollingTransport(std::move(config), m_nam, this, this);
}

// Takes the first transport it knows, in configured order. The others are not tried if that one
// fails; "websocket" later in the list still matters as permission to upgrade.
void EngineSession::open() {
    if (m_state != State::Idle) return;
    QString first;
    for (const auto& t : m_config.transports) {
        if (t == kPolling || t == kWebSocket) {
            first = t;
            break;
        }
        qCWarning(lcSio) << "unknown transport" << t << "ignored";
    }
    m_state = State::Opening;
    if (first.isEmpty()) {
        // Reported on the next turn: the caller is still inside open().
        QTimer::singleShot(0, this, [this] {
            finish(QStringLiteral("transport error"), QStringLiteral("no usable transport"));
        });
        return;
    }
    m_transport = createTransport(first, QString());
    m_transport->open();
}

void EngineSession::onTransportOpen(Transport* transport) {
    // Only the probe needs action here. The session's first transport counts as open once its open
    // packet has arrived.
    if (transport == m_probe && m_state == State::Open) {
        qCDebug(lcSio) << "probing websocket for sid" << sid();
        m_probe->send({engine::Packet{engine::PacketType::Ping, "probe"}});
    }
}

void EngineSession::onTransportPacket(Transport* transport, const engine::Packet& packet) {
    if (transport == m_probe) {
        onProbePacket(packet);
        return;
    }
    // Drops late packets from a transport that is no longer in use, such as polling after the
    // upgrade.
    if (transport != m_transport) return;
    if (m_state == State::Opening) {
        if (packet.type != engine::PacketType::Open) {
            qCWarning(lcSio) << "expected an open packet, got type" << int(packet.type);
            finish(QStringLiteral("parse error"), QStringLiteral("no open packet"));
            return;
        }
        onHandshake(packet);
        return;
    }
    if (m_state != State::Open) return;
    switch (packet.type) {
        case engine::PacketType::Ping:
            // Only the server's pings move the deadline: our own traffic and its events say
            // nothing about whether the server still hears us.
            restartHeartbeat();
            // The pong returns the ping's data and goes through the buffer, so during an upgrade
            // it waits like other writes.
            m_writeBuffer.push_back(engine::Packet{engine::PacketType::Pong, packet.data});
            flush();
            break;
        case engine::PacketType::Message:
            m_listener->onEngineMessage(packet.data);
            break;
        case engine::PacketType::Close:
            finish(QStringLiteral("transport close"), QStringLiteral("server closed the session"));
            break;
        case engine::PacketType::Noop:
            break;
        case engine::PacketType::Open:
        case engine::PacketType::Pong:
        case engine::PacketType::Upgrade:
            qCDebug(lcSio) << "ignored unexpected packet of type" << int(packet.type);
            break;
    }
}

void EngineSession::onHandshake(const engine::Packet& packet) {
    std::string error;
    const auto handshake = engine::parseHandshake(packet.data, &error);
    if (!handshake) {
        qCWarning(lcSio) << "invalid open packet:" << QString::fromStdString(error);
        finish(QStringLiteral("parse error"), QString::fromStdString(error));
        return;
    }
    m_handshake = *handshake;
    m_state = State::Open;
    const int window = m_handshake.pingIntervalMs + m_handshake.pingTimeoutMs;
    // With an interval of 25000 and a time-out of 20000 the heartbeat window is 45000 ms and the
    // request time-out 46000 ms. It is stored in the configuration too, so that a probe created
    // later gets the same value.
    m_config.transport.requestTimeoutMs = window + kRequestTimeoutMarginMs;
    m_transport->setSid(sid());
    m_transport->setRequestTimeoutMs(m_config.transport.requestTimeoutMs);
    restartHeartbeat();
    qCInfo(lcSio) << "session open, sid" << sid() << "over" << m_transport->name() << "ping"
                  << m_handshake.pingIntervalMs << "+" << m_handshake.pingTimeoutMs << "ms";
    // The state is already Open here, so the listener may send from inside this call. It may also
    // close the session, hence the check that follows. The flush then sends what was queued while
    // opening.
    m_listener->onEngineOpen();
    if (m_state != State::Open) return;
    flush();
    const bool offered = std::find(m_handshake.upgrades.begin(), m_handshake.upgrades.end(),
                                   "websocket") != m_handshake.upgrades.end();
    if (m_transport->name() == kPolling && offered && m_config.transports.contains(kWebSocket))
        startProbe();
}

void EngineSession::startProbe() {
    m_probe = createTransport(kWebSocket, sid());
    // One timer covers both connecting and waiting for the probe's answer; onProbePacket() stops
    // it when the right pong arrives.
    m_probeTimer.start(m_config.transport.connectTimeoutMs);
    m_probe->open();
}

void EngineSession::onProbePacket(const engine::Packet& packet) {
    if (m_upgrading) return;  // nothing else is expected before our upgrade packet
    if (packet.type == engine::PacketType::Pong && packet.data == "probe") {
        m_probeTimer.stop();
        // Set before pause(), because onTransportPaused() ignores a report that comes without it.
        // The heartbeat keeps running and still bounds this phase.
        m_upgrading = true;
        // Writes wait in the buffer from here on; the polling transport lets its GET and POST
        // complete (the server answers the GET with a noop) and then reports it is paused.
        m_transport->pause();
        return;
    }
    discardProbe(QStringLiteral("unexpected answer to the probe"));
}

// Completes the switch once polling is quiet. The pointers are swapped before polling is aborted,
// so that nothing it reports can be taken for the loss of the session.
void EngineSession::onTransportPaused(Transport* transport) {
    if (transport != m_transport || !m_upgrading || !m_probe) return;
    Transport* polling = m_transport;
    m_transport = m_probe;
    m_probe = nullptr;
    polling->abort();
    m_upgrading = false;
    // Sent directly instead of through the buffer, so that it precedes the packets held back
    // during the pause. The flag is already cleared, or the flush() below would do nothing.
    m_transport->send({engine::Packet{engine::PacketType::Upgrade, {}}});
    qCInfo(lcSio) << "session" << sid() << "upgraded to websocket";
    flush();
}

// Gives up the upgrade only; the session carries on over polling. The probe may already be gone,
// in which case there is nothing to do.
void EngineSession::discardProbe(const QString& why) {
    if (!m_probe) return;
    m_probeTimer.stop();
    qCInfo(lcSio) << "websocket upgrade abandoned:" << why << "- staying on polling";
    m_probe->abort();
    m_probe = nullptr;
}

void EngineSession::onTransportDrain(Transport* transport) {
    if (transport == m_transport) flush();
}

void EngineSession::onTransportClose(Transport* transport, const QString& reason,
                                     const QString& detail) {
    if (transport == m_probe) {
        // Forgotten before finish() runs, so that abort() does not act on a transport that has
        // already closed. The branch for the main transport does the same.
        m_probe = nullptr;
        m_probeTimer.stop();
        if (m_upgrading) {
            // Polling is already pausing; rather than resume it, start a clean session.
            finish(QStringLiteral("transport error"),
                   QStringLiteral("websocket lost during upgrade: ") + detail);
        } else {
            qCInfo(lcSio) << "websocket probe failed:" << detail << "- staying on polling";
        }
        return;
    }
    if (transport == m_transport) {
        m_transport = nullptr;
        finish(reason, detail);
    }
}

void EngineSession::restartHeartbeat() {
    m_heartbeat.start(m_handshake.pingIntervalMs + m_handshake.pingTimeoutMs);
}

// True means accepted, not sent: the message may wait in the buffer. The extra byte counted is the
// type digit, so with a limit of 1000000 a message of 999999 bytes passes and one of 1000000 is
// dropped. Before the handshake the limit is unknown and nothing is refused for size.
bool EngineSession::send(std::string message) {
    if (m_state == State::Closed) return false;
    const auto limit = m_handshake.maxPayload;
    if (m_state == State::Open && limit > 0 && std::int64_t(message.size() + 1) > limit) {
        qCWarning(lcSio) << "message of" << message.size() + 1 << "bytes dropped: the server"
                         << "accepts at most" << limit;
        return false;
    }
    m_writeBuffer.push_back(engine::Packet{engine::PacketType::Message, std::move(message)});
    flush();
    return true;
}

void EngineSession::flush() {
    if (m_state != State::Open || m_upgrading || !m_transport || !m_transport->writable() ||
        m_writeBuffer.empty())
        return;
    std::vector<engine::Packet> batch;
    if (m_transport->name() == kPolling && m_handshake.maxPayload > 0) {
        // One POST carries at most maxPayload bytes; the rest goes with the next one.
        std::int64_t size = 0;
        while (!m_writeBuffer.empty()) {
            // Counts the type digit, plus a separator for all but the first packet. With
            // maxPayload 10 and two messages of 4 bytes, the first takes 5 and the second would
            // add 6; 11 is too many, so it waits for onTransportDrain(). The first packet is taken
            // whatever its size, since a message queued before the handshake may exceed the limit
            // and would otherwise block the buffer forever.
            const auto next =
                std::int64_t(m_writeBuffer.front().data.size()) + 1 + (batch.empty() ? 0 : 1);
            if (!batch.empty() && size + next > m_handshake.maxPayload) break;
            size += next;
            batch.push_back(std::move(m_writeBuffer.front()));
            m_writeBuffer.pop_front();
        }
    } else {
        batch.assign(std::make_move_iterator(m_writeBuffer.begin()),
                     std::make_move_iterator(m_writeBuffer.end()));
        m_writeBuffer.clear();
    }
    m_transport->send(batch);
}

void EngineSession::stopTimers() {
    m_heartbeat.stop();
    m_probeTimer.stop();
}

// Ends the session at the owner's request, so the listener gets no onEngineClose() from here. An
// open session hands its unsent packets to the transport for a graceful close; while opening or
// upgrading the transport is aborted and the buffer is dropped.
void EngineSession::close() {
    if (m_state == State::Closed) return;
    const bool wasOpen = m_state == State::Open;
    m_state = State::Closed;
    stopTimers();
    if (m_probe) m_probe->abort();
    m_probe = nullptr;
    if (m_transport) {
        if (wasOpen && !m_upgrading) {
            // The transport outlives this session until its last packets are on their way.
            m_transport->setParent(parent());
            std::vector<engine::Packet> pending(std::make_move_iterator(m_writeBuffer.begin()),
                                                std::make_move_iterator(m_writeBuffer.end()));
            m_transport->closeGracefully(pending);
        } else {
            m_transport->abort();
        }
    }
    m_transport = nullptr;
    m_writeBuffer.clear();
}

void EngineSession::abort() {
    if (m_state == State::Closed) return;
    m_state = State::Closed;
    stopTimers();
    if (m_probe) m_probe->abort();
    if (m_transport) m_transport->abort();
    m_probe = nullptr;
    m_transport = nullptr;
    m_writeBuffer.clear();
}

// Ends the session for a reason the owner did not ask for. The state is Closed before the listener
// hears of it, so a further failure returns at the top and onEngineClose() is called at most once.
// That call comes last, leaving no work on this object after the listener has reacted.
void EngineSession::finish(const QString& reason, const QString& detail) {
    if (m_state == State::Closed) return;
    abort();
    qCInfo(lcSio) << "session" << sid() << "ended:" << reason << "-" << detail;
    m_listener->onEngineClose(reason, detail);
}

}  // namespace sio
