/*
 * Carries Engine.IO packets over HTTP, with a GET that is renewed after each answer and one POST
 * at a time for outgoing packets. A finished GET is split, decoded and handed to the listener
 * before poll() starts the next; a finished POST reports a drain, which tells the session it may
 * send again. No separate open event is reported: the first decoded packet marks the transport as
 * opened. It ends through fail(), which reports, or through abort() and closeGracefully(), which
 * do not; m_done then blocks further polling and reports.
 */
#include "sio/polling_transport.h"

#include "sio/sio_log.h"

#include <QNetworkAccessManager>
#include <QSslError>

namespace sio {

namespace {

// Takes the member by reference and clears it before touching the reply, so code that runs during
// the abort sees no request in flight. Null is accepted, which lets callers drop both requests
// unconditionally.
void dropReply(QPointer<QNetworkReply>& reply, QObject* owner) {
    if (!reply) return;
    QNetworkReply* r = reply;
    reply = nullptr;
    // Disconnected first: our own abort must never be mistaken for a time-out, which Qt reports
    // with the same OperationCanceledError.
    r->disconnect(owner);
    r->abort();
    r->deleteLater();
}

}  // namespace

PollingTransport::PollingTransport(TransportConfig config, QNetworkAccessManager* nam,
                                   TransportListener* listener, QObject* parent)
    : Transport(std::move(config), listener, parent), m_nam(nam) {}

PollingTransport::~PollingTransport() {
    // Replies belong to the network manager, not to this object, so they would otherwise outlive
    // it and keep running.
    dropReply(m_poll, this);
    dropReply(m_post, this);
}

QNetworkRequest PollingTransport::request(bool forPost) {
    QNetworkRequest req(endpoint(false));
    // The handshake waits at most the connect time-out. Later requests may legitimately wait a
    // whole ping interval for the server, so their limit lies above the heartbeat window.
    req.setTransferTimeout(m_config.sid.isEmpty() ? m_config.connectTimeoutMs
                                                  : m_config.requestTimeoutMs);
    // Each answer must come from the server: a cached one would replay old packets.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (m_config.sslConfiguration) req.setSslConfiguration(*m_config.sslConfiguration);
    if (forPost)
        req.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("text/plain;charset=UTF-8"));
    return req;
}

void PollingTransport::open() {
    qCDebug(lcSio) << "polling opening" << m_config.url.toString();
    poll();
}

void PollingTransport::poll() {
    // The m_poll test keeps to a single GET, and the pause tests stop the cycle from renewing
    // itself.
    if (m_done || m_poll || m_pausing || m_paused) return;
    m_poll = m_nam->get(request(false));
    QNetworkReply* reply = m_poll;
    connect(reply, &QNetworkReply::finished, this, &PollingTransport::onPollFinished);
    // Checks the size while data arrives, so an oversized body is refused before it is complete. A
    // body of exactly maxIncomingBytes still passes.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (m_done || reply != m_poll || received <= m_config.maxIncomingBytes) return;
        qCWarning(lcSio) << "polling: response of more than" << m_config.maxIncomingBytes
                         << "bytes refused";
        fail(QStringLiteral("transport error"),
             QString::fromLatin1(engine::describe(engine::DecodeError::TooLarge)));
    });
    connect(reply, &QNetworkReply::sslErrors, this, [](const QList<QSslError>& errors) {
        // Never ignored: the request fails after this.
        for (const auto& e : errors) qCWarning(lcSio) << "TLS error:" << e.errorString();
    });
}

QString PollingTransport::failure(QNetworkReply* reply) const {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("request timed out");  // our own aborts are disconnected before
    // A status other than 200 is a failure even where Qt reports no error, for example 204. Status
    // 0 means that no HTTP status arrived, so the text shows Qt's error number instead. At most
    // 256 bytes of the body are quoted.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        const QByteArray body = reply->read(256);
        QString text = status ? QStringLiteral("HTTP %1").arg(status)
                              : QStringLiteral("network error %1").arg(int(reply->error()));
        if (reply->error() != QNetworkReply::NoError)
            text += QStringLiteral(": ") + reply->errorString();
        if (!body.isEmpty()) text += QStringLiteral(" body: ") + QString::fromUtf8(body);
        return text;
    }
    return {};
}

void PollingTransport::onPollFinished() {
    QNetworkReply* reply = m_poll;
    // Cleared before any other work, because both poll() and checkPaused() take a set m_poll as a
    // GET still in flight.
    m_poll = nullptr;
    if (!reply) return;
    reply->deleteLater();
    if (m_done) return;
    if (const QString why = failure(reply); !why.isEmpty()) {
        fail(QStringLiteral("transport error"), why);
        return;
    }
    const QByteArray body = reply->readAll();
    engine::DecodeError error = engine::DecodeError::None;
    // A negative limit is raised to 0 first; cast directly to an unsigned size it would become a
    // huge one.
    const auto records =
        engine::splitPayload(std::string_view(body.constData(), std::size_t(body.size())),
                             std::size_t(std::max<qint64>(m_config.maxIncomingBytes, 0)), &error);
    if (!records) {
        qCWarning(lcSio) << "polling:" << engine::describe(error);
        fail(QStringLiteral("parse error"), QString::fromLatin1(engine::describe(error)));
        return;
    }
    // Packets are delivered in order, so those before an undecodable one have already reached the
    // listener when the transport fails. A binary packet is skipped and the rest still count.
    for (const auto record : *records) {
        const auto packet = engine::decodePacket(record, &error);
        if (!packet && error == engine::DecodeError::BinaryUnsupported) {
            qCWarning(lcSio) << "polling: ignored a packet;" << engine::describe(error);
            continue;
        }
        if (!packet) {
            qCWarning(lcSio) << "polling:" << engine::describe(error) << "in"
                             << QString::fromUtf8(record.data(), qsizetype(std::min<std::size_t>(
                                                                     record.size(), 64)));
            fail(QStringLiteral("parse error"), QString::fromLatin1(engine::describe(error)));
            return;
        }
        m_opened = true;
        if (m_listener) m_listener->onTransportPacket(this, *packet);
        // The object is still valid here even if the listener ended it, since the transport
        // deletes itself with deleteLater().
        if (m_done || !m_listener) return;  // closed from inside the listener
    }
    if (m_pausing) {
        checkPaused();
        return;
    }
    poll();
}

void PollingTransport::send(const std::vector<engine::Packet>& packets) {
    // Packets passed during a POST are neither queued nor reported, so the caller checks
    // writable() first and keeps them until the drain.
    if (m_done || m_post || packets.empty()) return;
    post(packets);
}

void PollingTransport::post(const std::vector<engine::Packet>& packets) {
    m_post = m_nam->post(request(true), QByteArray::fromStdString(engine::encodePayload(packets)));
    connect(m_post, &QNetworkReply::finished, this, &PollingTransport::onPostFinished);
}

void PollingTransport::onPostFinished() {
    QNetworkReply* reply = m_post;
    m_post = nullptr;
    if (!reply) return;
    reply->deleteLater();
    // Must come before the m_done test: closeGracefully() sets both flags, and returning on m_done
    // would leave the closing packets unsent. The result of the POST no longer matters here.
    if (m_closing) {
        finishClosing();
        return;
    }
    if (m_done) return;
    if (const QString why = failure(reply); !why.isEmpty()) {
        fail(QStringLiteral("transport error"), why);
        return;
    }
    if (m_pausing) {
        checkPaused();
        return;
    }
    if (m_listener) m_listener->onTransportDrain(this);
}

void PollingTransport::pause() {
    if (m_done || m_paused) return;
    m_pausing = true;
    // With no request in flight the pause completes at once, and the listener is called from
    // inside pause().
    checkPaused();
}

void PollingTransport::checkPaused() {
    // Runs after either request ends; the one that finishes last completes the pause. Clearing
    // m_pausing makes the report happen once, while m_paused keeps poll() blocked.
    if (!m_pausing || m_poll || m_post) return;
    m_pausing = false;
    m_paused = true;
    qCDebug(lcSio) << "polling paused";
    if (m_listener) m_listener->onTransportPaused(this);
}

void PollingTransport::fail(const QString& reason, const QString& detail) {
    if (m_done) return;
    m_done = true;
    qCInfo(lcSio) << "polling" << reason << "-" << detail;
    // Saved because detach() clears the member. The listener is called last, when both requests
    // are gone and the transport is finished, so it can start a replacement from there.
    auto* listener = m_listener;
    detach();
    dropReply(m_poll, this);
    dropReply(m_post, this);
    deleteLater();
    if (listener) listener->onTransportClose(this, reason, detail);
}

void PollingTransport::abort() {
    m_done = true;
    m_closing = false;
    detach();
    dropReply(m_poll, this);
    dropReply(m_post, this);
    deleteLater();
}

void PollingTransport::closeGracefully(const std::vector<engine::Packet>& pending) {
    if (m_done) return;
    if (!m_opened || m_config.sid.isEmpty()) {
        abort();  // no session on the server yet
        return;
    }
    m_done = true;
    m_closing = true;
    detach();
    // The waiting GET stays with the network manager; the server answers it when it sees
    // the close packet.
    if (m_poll) {
        QNetworkReply* r = m_poll;
        m_poll = nullptr;
        // This also removes onPollFinished(), which would have deleted the reply, so the reply is
        // made to delete itself, even if this transport is gone by then.
        r->disconnect(this);
        connect(r, &QNetworkReply::finished, r, &QObject::deleteLater);
    }
    m_closingPackets = pending;
    m_closingPackets.push_back(engine::Packet{engine::PacketType::Close, {}});
    if (!m_post) finishClosing();  // otherwise when the POST in flight completes
}

// Runs once to post the closing packets and again when that POST ends; the empty list then tells
// it to delete the transport.
void PollingTransport::finishClosing() {
    if (m_closingPackets.empty()) {
        m_closing = false;
        deleteLater();
        return;
    }
    const auto packets = std::move(m_closingPackets);
    m_closingPackets.clear();
    // Calls post() directly because send() refuses everything once m_done is set.
    post(packets);
}

}  // namespace sio
