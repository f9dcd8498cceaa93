/*
 * Runs one engine session at a time for its listener and replaces it after a loss. startSession()
 * creates the session and arms the connect timer; messages are decoded in onEngineMessage() and
 * handed to the listener, which has to call markConnected() once its namespace is up, or the timer
 * ends the attempt. Time-outs, parse errors and closes reported by the session meet in
 * sessionEnded(), which informs the listener and may arm the reconnect timer, whose firing leads
 * back to startSession().
 */
#include "sio/manager.h"

#include "sio/backoff.h"
#include "sio/sio_log.h"

#include <QNetworkAccessManager>
#include <QRandomGenerator>

namespace sio {

Manager::Manager(Options options, ManagerListener* listener, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_listener(listener),
      m_nam(new QNetworkAccessManager(this)) {
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        qCInfo(lcSio) << "connection attempt timed out after" << m_options.connectTimeoutMs << "ms";
        // The session must be gone before sessionEnded() runs: scheduleReconnect() returns without
        // arming its timer while m_session is set.
        dropSession(false);
        sessionEnded(QStringLiteral("timeout"), QStringLiteral("connection attempt timed out"));
    });
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_skipReconnect || m_session) return;
        qCInfo(lcSio) << "reconnection attempt" << m_attempts;
        // Set before the listener is called: the single-shot timer is no longer active here, so
        // reconnecting() would otherwise answer false during the callback.
        m_reconnecting = true;
        m_listener->onManagerReconnectAttempt(m_attempts);
        startSession();
    });
}

Manager::~Manager() {
    // QObject deletes children only after this class's members are destroyed, so the session is
    // stopped while they still exist.
    if (m_session) m_session->abort();
}

QString Manager::transportName() const {
    return m_session ? m_session->transportName() : QString();
}

void Manager::open() {
    m_skipReconnect = false;
    if (m_session || m_reconnectTimer.isActive()) return;
    m_attempts = 0;
    m_reconnecting = false;
    startSession();
}

void Manager::startSession() {
    EngineConfig config;
    config.transport.url = m_options.url;
    config.transport.path = m_options.path;
    config.transport.connectTimeoutMs = m_options.connectTimeoutMs;
    config.transport.requestTimeoutMs = m_options.connectTimeoutMs;
    config.transport.maxIncomingBytes = m_options.maxIncomingBytes;
    config.transport.sslConfiguration = m_options.sslConfiguration;
    config.transports = m_options.transports;
    m_connected = false;
    m_session = new EngineSession(std::move(config), m_nam, this, this);
    // Armed before open(), so that a failure reported from inside that call finds the timer
    // running and can stop it.
    m_connectTimer.start(m_options.connectTimeoutMs);
    m_session->open();
}

void Manager::dropSession(bool graceful) {
    m_connectTimer.stop();
    if (!m_session) return;
    EngineSession* session = m_session;
    // Cleared first, so that code called back during close() or abort() already sees no session.
    m_session = nullptr;
    if (graceful)
        session->close();
    else
        session->abort();
    // Deferred because this can run inside a callback of the same session, as after a parse error.
    session->deleteLater();
}

void Manager::close() {
    m_skipReconnect = true;
    m_reconnectTimer.stop();
    m_reconnecting = false;
    m_attempts = 0;
    dropSession(true);
}

bool Manager::send(std::string packet) {
    return m_session && m_session->send(std::move(packet));
}

int Manager::markConnected() {
    m_connectTimer.stop();
    m_connected = true;
    // Read before the reset below: if the third attempt succeeds this returns 3, and the next loss
    // counts from 0 again.
    const int attempt = m_reconnecting ? m_attempts : 0;
    m_reconnecting = false;
    m_attempts = 0;
    return attempt;
}

void Manager::onEngineOpen() {
    m_listener->onManagerOpen();
}

void Manager::onEngineMessage(const std::string& data) {
    socketio::DecodeError error = socketio::DecodeError::None;
    auto packet = socketio::decodePacket(
        data, &error, [this](std::string_view event) { return m_listener->wantsEvent(event); });
    if (!packet) {
        const QString what = QString::fromLatin1(socketio::describe(error));
        const QString head = QString::fromStdString(data.substr(0, 64));
        // A packet we cannot carry is refused on its own; the session goes on, as it would for
        // a well-formed packet nobody handles.
        if (error == socketio::DecodeError::BinaryUnsupported ||
            error == socketio::DecodeError::TooDeep) {
            qCWarning(lcSio) << "refused packet:" << what << "in" << head;
            m_listener->onManagerError(what);
            return;
        }
        qCWarning(lcSio) << "parse error:" << what << "in" << head;
        dropSession(false);
        sessionEnded(QStringLiteral("parse error"), what);
        return;
    }
    m_listener->onManagerPacket(std::move(*packet));
}

void Manager::onEngineClose(const QString& reason, const QString& detail) {
    // The session reported its own end; it is already closed.
    m_connectTimer.stop();
    if (m_session) m_session->deleteLater();
    m_session = nullptr;
    sessionEnded(reason, detail);
}

void Manager::sessionEnded(const QString& reason, const QString& detail) {
    const bool wasConnected = m_connected;
    const bool wasReconnecting = m_reconnecting;
    m_connected = false;
    m_reconnecting = false;
    if (wasConnected) {
        m_attempts = 0;  // a fresh series of attempts after a connection that worked
        m_listener->onManagerConnectionLost(reason, detail);
    } else {
        m_listener->onManagerAttemptFailed(detail.isEmpty() ? reason : reason + ": " + detail,
                                           wasReconnecting);
    }
    // Checked after the callbacks, so a listener that called close() in one of them gets no new
    // attempt.
    if (m_options.reconnection && !m_skipReconnect) scheduleReconnect();
}

void Manager::scheduleReconnect() {
    if (m_session || m_reconnectTimer.isActive()) return;  // one session at a time
    // With a limit of 2 the counter passes at 0 and 1, and the third call gives up; a limit of 0
    // gives up at the first loss.
    if (m_options.reconnectionAttempts >= 0 && m_attempts >= m_options.reconnectionAttempts) {
        qCInfo(lcSio) << "giving up after" << m_attempts << "reconnection attempts";
        m_attempts = 0;
        m_listener->onManagerReconnectFailed();
        return;
    }
    const int delay =
        backoffDelayMs(m_attempts, m_options.reconnectionDelayMs, m_options.reconnectionDelayMaxMs,
                       m_options.randomizationFactor, QRandomGenerator::global()->generateDouble());
    // The delay above is computed from the number of earlier attempts, 0 for the first; the
    // listener later sees the raised number, 1.
    ++m_attempts;
    qCDebug(lcSio) << "reconnecting in" << delay << "ms, attempt" << m_attempts;
    m_reconnectTimer.start(delay);
}

}  // namespace sio
