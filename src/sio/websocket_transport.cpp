/*
 * Carries packets over one QWebSocket from handshake to shutdown and reports to a
 * TransportListener. open() creates the socket, wires its signals and starts the handshake timer;
 * once connected, incoming text is decoded and passed on, and send() starts to work. Errors,
 * disconnects, a timeout and undecodable text all meet in fail(), while abort() and
 * closeGracefully() end things without calling onTransportClose(). m_done marks that an end has
 * begun, and m_open gates sending. Each way of ending schedules deleteLater(), so the object must
 * live on the heap.
 */
#include "sio/websocket_transport.h"

#include "sio/sio_log.h"

#include <QSslError>
#include <QWebSocket>

namespace sio {

namespace {
// How long a graceful close may wait for the server's close frame before giving up.
constexpr int kCloseGraceMs = 2000;
}  // namespace

WebSocketTransport::WebSocketTransport(TransportConfig config, TransportListener* listener,
                                       QObject* parent)
    : Transport(std::move(config), listener, parent) {
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("transport error"), QStringLiteral("websocket handshake timed out"));
    });
}

WebSocketTransport::~WebSocketTransport() {
    if (m_ws) {
        // Disconnected first because abort() can emit disconnected(), which would call
        // onDisconnected() on an object already being destroyed.
        m_ws->disconnect(this);
        m_ws->abort();
    }
}

void WebSocketTransport::open() {
    m_ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    if (m_config.sslConfiguration) m_ws->setSslConfiguration(*m_config.sslConfiguration);
    // Clamped while still signed: a limit of -1 becomes 1, whereas casting it directly to quint64
    // would give a huge cap.
    const auto cap = static_cast<quint64>(std::max<qint64>(m_config.maxIncomingBytes, 1));
    m_ws->setMaxAllowedIncomingMessageSize(cap);
    m_ws->setMaxAllowedIncomingFrameSize(cap);
    connect(m_ws, &QWebSocket::connected, this, &WebSocketTransport::onConnected);
    connect(m_ws, &QWebSocket::textMessageReceived, this, &WebSocketTransport::onTextMessage);
    connect(m_ws, &QWebSocket::binaryMessageReceived, this, &WebSocketTransport::onBinaryMessage);
    // Qt 6.4 reports errors through error(); errorOccurred() only exists from 6.5.
    connect(m_ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &WebSocketTransport::onError);
    connect(m_ws, &QWebSocket::disconnected, this, &WebSocketTransport::onDisconnected);
    connect(m_ws, &QWebSocket::sslErrors, this, [](const QList<QSslError>& errors) {
        // Never ignored: the handshake fails and error() follows.
        for (const auto& e : errors) qCWarning(lcSio) << "TLS error:" << e.errorString();
    });
    const QUrl url = endpoint(true);
    qCDebug(lcSio) << "websocket opening" << url.toString(QUrl::RemoveQuery) << "sid"
                   << m_config.sid;
    // Started before the socket opens so that it covers the whole handshake; onConnected() or any
    // ending stops it.
    m_connectTimer.start(m_config.connectTimeoutMs);
    m_ws->open(url);
}

void WebSocketTransport::send(const std::vector<engine::Packet>& packets) {
    // Packets handed over before the handshake completes or after the end are dropped, not queued.
    if (!m_open || !m_ws) return;
    for (const auto& p : packets) m_ws->sendTextMessage(QString::fromStdString(encodePacket(p)));
}

void WebSocketTransport::onConnected() {
    m_connectTimer.stop();
    m_open = true;
    if (m_listener) m_listener->onTransportOpen(this);
}

void WebSocketTransport::onTextMessage(const QString& message) {
    if (m_done || !m_listener) return;
    engine::DecodeError error = engine::DecodeError::None;
    const auto packet = engine::decodePacket(message.toStdString(), &error);
    // An unsupported binary packet costs only itself and the connection goes on; any other
    // decoding failure below ends the transport.
    if (!packet && error == engine::DecodeError::BinaryUnsupported) {
        qCWarning(lcSio) << "websocket: ignored a packet;" << engine::describe(error);
        return;
    }
    if (!packet) {
        qCWarning(lcSio) << "websocket:" << engine::describe(error) << "in" << message.left(64);
        fail(QStringLiteral("parse error"), QString::fromLatin1(engine::describe(error)));
        return;
    }
    m_listener->onTransportPacket(this, *packet);
}

void WebSocketTransport::onBinaryMessage(const QByteArray& message) {
    // Binary messages only carry attachments of binary events, which the client refuses.
    qCWarning(lcSio) << "websocket: ignored a binary message of" << message.size()
                     << "bytes; binary payloads are not supported";
}

void WebSocketTransport::onError(QAbstractSocket::SocketError error) {
    const QString text = m_ws ? m_ws->errorString() : QString();
    fail(QStringLiteral("transport error"),
         QStringLiteral("websocket error %1: %2").arg(int(error)).arg(text));
}

void WebSocketTransport::onDisconnected() {
    QString detail = QStringLiteral("websocket closed");
    if (m_ws && m_ws->closeCode() != QWebSocketProtocol::CloseCodeNormal)
        detail +=
            QStringLiteral(" with code %1 %2").arg(int(m_ws->closeCode())).arg(m_ws->closeReason());
    fail(QStringLiteral("transport close"), detail);
}

void WebSocketTransport::fail(const QString& reason, const QString& detail) {
    // A refused handshake comes as error() and then disconnected(): report it once.
    if (m_done) return;
    m_done = true;
    m_open = false;
    m_connectTimer.stop();
    qCInfo(lcSio) << "websocket" << reason << "-" << detail;
    // Copied before release(), which detaches. The listener is called last, when the state is
    // final, and `this` is still valid then because deleteLater() waits for the event loop.
    auto* listener = m_listener;
    release();
    if (listener) listener->onTransportClose(this, reason, detail);
}

void WebSocketTransport::release() {
    detach();
    if (m_ws) {
        // Keeps the abort below from coming back through onDisconnected().
        m_ws->disconnect(this);
        m_ws->abort();
    }
    deleteLater();
}

// Has no m_done check, so it can also cut short a graceful close that is still waiting.
void WebSocketTransport::abort() {
    m_done = true;
    m_open = false;
    m_connectTimer.stop();
    release();
}

void WebSocketTransport::closeGracefully(const std::vector<engine::Packet>& pending) {
    if (m_done) return;
    // Must come before m_open is cleared, or send() would drop the pending packets. If the
    // handshake never finished they are lost, and the socket is simply released below.
    send(pending);
    m_done = true;
    m_connectTimer.stop();
    detach();
    if (!m_ws || !m_open) {
        release();
        return;
    }
    m_open = false;
    // Let the close handshake finish before the socket goes; deleting it now would drop
    // frames that are still in the socket's write buffer.
    m_ws->disconnect(this);
    connect(m_ws, &QWebSocket::disconnected, this, &QObject::deleteLater);
    // Whichever comes first, disconnected() or this timer, deletes the transport; the destructor
    // then aborts a socket that is still open.
    QTimer::singleShot(kCloseGraceMs, this, &QObject::deleteLater);
    m_ws->close();
}

}  // namespace sio
