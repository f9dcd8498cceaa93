#include "sio/client.h"

#include "sio/sio_log.h"

#include <QPointer>

#include <algorithm>

namespace sio {

namespace {

// Emits made while not connected are kept up to this many; a longer outage drops the rest.
constexpr std::size_t kMaxBufferedEmits = 1000;

Json text(const QString& s) {
    return Json(s.toStdString());
}

// CONNECT and DISCONNECT on the root namespace carry nothing.
std::string controlPacket(socketio::PacketType type) {
    socketio::Packet packet;
    packet.type = type;
    return socketio::encodePacket(packet);
}

}  // namespace

Client::Client(Options options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_manager(new Manager(m_options, this, this)) {
    // Active is set at once, so emits made before the event loop runs are buffered rather than
    // dropped. The connection starts on a later turn, which leaves time to register handlers; an
    // earlier connect() or disconnect() clears the pending flag and the queued call then does
    // nothing.
    if (m_options.autoConnect) {
        m_active = true;
        m_autoConnectPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_autoConnectPending) connect();
            },
            Qt::QueuedConnection);
    }
}

Client::~Client() {
    // Gone before this object is: nothing below may report to a half-destroyed listener.
    delete m_manager;
    m_manager = nullptr;
}

void Client::connect() {
    m_autoConnectPending = false;
    if (m_connected) return;
    m_active = true;
    m_manager->open();
}

// The connected state is saved before stop() clears it, and the DISCONNECT packet is sent before
// the session closes. A second call finds m_connected false and raises no second event.
void Client::disconnect() {
    m_autoConnectPending = false;
    const bool wasConnected = m_connected;
    if (m_connected) m_manager->send(controlPacket(socketio::PacketType::Disconnect));
    stop();
    m_manager->close();
    // Nothing of the ended connection reaches the handlers after this call.
    m_inbox.clear();
    ++m_generation;
    if (wasConnected) {
        qCInfo(lcSio) << "disconnected: io client disconnect";
        // Has to stay the last step: handlers run inside this call, and one of them may delete the
        // client.
        deliver(QStringLiteral("disconnect"), {Json("io client disconnect")});
    }
}

void Client::dispose() {
    QPointer<Client> self(this);
    disconnect();
    if (self) offAll();
}

void Client::stop() {
    m_active = false;
    m_connected = false;
    m_sendBuffer.clear();
}

void Client::on(const QString& event, Handler handler) {
    if (!handler) return;
    m_handlers.push_back(std::make_shared<Entry>(Entry{event, std::move(handler)}));
}

void Client::off(const QString& event) {
    std::erase_if(m_handlers, [&event](const std::shared_ptr<Entry>& e) {
        if (e->event != event) return false;
        e->removed = true;  // also skipped if its event is being delivered right now
        return true;
    });
}

void Client::offAll() {
    // Clearing the list is not enough: a running deliver() holds its own shared entries and skips
    // only those marked removed.
    for (auto& e : m_handlers) e->removed = true;
    m_handlers.clear();
}

// Encodes first, then sends, buffers or drops by state. Only a send refused while connected raises
// "error"; the other drops are just logged.
void Client::emitEvent(const QString& event, std::vector<Json> args) {
    std::string packet = socketio::encodeEvent(event.toStdString(), args);
    if (m_connected) {
        if (!m_manager->send(std::move(packet)))
            post(QStringLiteral("error"),
                 {Json("emit of \"" + event.toStdString() + "\" dropped")});
        return;
    }
    if (!m_active) {
        qCDebug(lcSio) << "emit" << event << "dropped: not connecting";
        return;
    }
    // The newest emit is the one refused: with 1000 waiting, the next is dropped and the earlier
    // ones keep their order.
    if (m_sendBuffer.size() >= kMaxBufferedEmits) {
        qCWarning(lcSio) << "emit" << event << "dropped: too many emits waiting for a connection";
        return;
    }
    m_sendBuffer.push_back(std::move(packet));
}

void Client::onManagerOpen() {
    // Root namespace, no authentication payload.
    m_manager->send(controlPacket(socketio::PacketType::Connect));
}

// A repeated CONNECT is ignored. Buffered emits are sent before "connect" is even queued, so
// whatever its handlers emit goes out after them. An attempt number above 0 queues "reconnect"
// ahead of "connect".
void Client::onConnectAck() {
    if (m_connected) return;
    m_connected = true;
    const int attempt = m_manager->markConnected();
    qCInfo(lcSio) << "connected over" << m_manager->transportName();
    auto buffered = std::move(m_sendBuffer);
    m_sendBuffer.clear();
    for (auto& p : buffered) m_manager->send(std::move(p));
    if (attempt > 0) post(QStringLiteral("reconnect"), {Json(attempt)});
    post(QStringLiteral("connect"));
}

bool Client::wantsEvent(std::string_view name) const {
    const QString event = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&event](const std::shared_ptr<Entry>& e) { return e->event == event; });
}

void Client::onManagerPacket(socketio::Packet&& packet) {
    if (packet.nsp != "/") {
        qCDebug(lcSio) << "ignored packet for namespace" << QString::fromStdString(packet.nsp);
        return;
    }
    switch (packet.type) {
        case socketio::PacketType::Connect:
            onConnectAck();
            break;
        case socketio::PacketType::ConnectError: {
            // The server refused the namespace; trying again would be refused the same way.
            const Json& data = *packet.data;
            std::string message = data.is_string() ? data.get<std::string>() : std::string();
            if (data.is_object() && data.contains("message") && data["message"].is_string())
                message = data["message"].get<std::string>();
            qCWarning(lcSio) << "connection refused by the server:"
                             << QString::fromStdString(message);
            stop();
            m_manager->close();
            post(QStringLiteral("connect_error"), {Json(message)});
            break;
        }
        case socketio::PacketType::Disconnect: {
            const bool wasConnected = m_connected;
            qCInfo(lcSio) << "disconnected: io server disconnect";
            stop();
            m_manager->close();
            if (wasConnected) post(QStringLiteral("disconnect"), {Json("io server disconnect")});
            break;
        }
        case socketio::PacketType::Event: {
            if (!m_connected) {
                qCDebug(lcSio) << "ignored an event before the namespace was connected";
                break;
            }
            Json& data = *packet.data;
            const QString event = QString::fromStdString(data[0].get<std::string>());
            if (data.size() == 1 && !wantsEvent(data[0].get_ref<const std::string&>())) {
                qCDebug(lcSio) << "ignored event" << event.left(64) << "with no handler";
                break;
            }
            // Moved, not copied: arguments may be as large as the largest accepted message.
            std::vector<Json> args;
            args.reserve(data.size() - 1);
            for (auto it = data.begin() + 1; it != data.end(); ++it) args.push_back(std::move(*it));
            post(event, std::move(args));
            break;
        }
        case socketio::PacketType::Ack:
            qCDebug(lcSio) << "ignored an acknowledgement; this client requests none";
            break;
        case socketio::PacketType::BinaryEvent:
        case socketio::PacketType::BinaryAck:
            break;  // refused by the decoder
    }
}

void Client::onManagerConnectionLost(const QString& reason, const QString& detail) {
    qCInfo(lcSio) << "disconnected:" << reason << "-" << detail;
    const bool keepTrying = m_options.reconnection;
    const bool wasConnected = m_connected;
    m_connected = false;
    m_sendBuffer.clear();
    // With reconnection on the client stays active, so emits made from here on are buffered for
    // the next session.
    m_active = keepTrying;
    if (wasConnected) post(QStringLiteral("disconnect"), {text(reason)});
}

void Client::onManagerAttemptFailed(const QString& error, bool reconnecting) {
    qCInfo(lcSio) << "connection attempt failed:" << error;
    // While reconnection is on, a failed attempt leaves the buffered emits waiting for the next
    // one.
    if (!m_options.reconnection) stop();
    post(QStringLiteral("connect_error"), {text(error)});
    if (reconnecting) post(QStringLiteral("reconnect_error"), {text(error)});
}

void Client::onManagerError(const QString& error) {
    post(QStringLiteral("error"), {text(error)});
}

void Client::onManagerReconnectAttempt(int attempt) {
    post(QStringLiteral("reconnect_attempt"), {Json(attempt)});
}

void Client::onManagerReconnectFailed() {
    qCWarning(lcSio) << "reconnection failed: attempts exhausted";
    stop();
    post(QStringLiteral("reconnect_failed"));
}

void Client::post(const QString& event, std::vector<Json> args) {
    m_inbox.push_back(Pending{event, std::move(args)});
    if (m_drainScheduled) return;
    m_drainScheduled = true;
    // Handlers run from the event loop, never from inside a network callback, so that they may
    // tear down this client (and everything under it) safely.
    QMetaObject::invokeMethod(this, &Client::drain, Qt::QueuedConnection);
}

// The flag is cleared first, so an event posted by a handler schedules another run, which may find
// the inbox already emptied by this loop. Each event is taken out before delivery because a
// handler may call disconnect(), which clears the inbox.
void Client::drain() {
    m_drainScheduled = false;
    while (!m_inbox.empty()) {
        Pending next = std::move(m_inbox.front());
        m_inbox.pop_front();
        if (!deliver(next.event, next.args)) return;
    }
}

// Works on its own list of shared entries, so handlers may call on() and off() meanwhile: one
// added now is first called for a later event. If a handler calls disconnect(), the generation
// moves on and the remaining handlers of this event are skipped.
bool Client::deliver(const QString& event, const std::vector<Json>& args) {
    std::vector<std::shared_ptr<Entry>> targets;
    for (const auto& e : m_handlers)
        if (e->event == event) targets.push_back(e);
    QPointer<Client> self(this);
    const quint64 generation = m_generation;
    for (const auto& target : targets) {
        if (target->removed || generation != m_generation) continue;
        try {
            target->handler(args);
        } catch (const std::exception& e) {
            // A handler's failure ends that event's handling only.
            qCWarning(lcSio) << "handler for" << event << "failed:" << e.what();
        } catch (...) {
            qCWarning(lcSio) << "handler for" << event << "failed";
        }
        // Checked after each call, since going on would read members of a deleted client.
        if (!self) return false;
    }
    return true;
}

}  // namespace sio
