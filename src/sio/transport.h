#pragma once

#include "sio/engine_packet.h"

#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace sio {

class Transport;

// What a transport reports to its engine session. Calls come straight from the transport's own
// network callbacks; the listener may close the transport from inside any of them.
class TransportListener {
public:
    virtual void onTransportOpen(Transport* transport) = 0;
    virtual void onTransportPacket(Transport* transport, const engine::Packet& packet) = 0;
    virtual void onTransportDrain(Transport* transport) = 0;
    virtual void onTransportPaused(Transport* transport) = 0;
    // Reported once, only for closes the transport did not get from close()/abort().
    virtual void onTransportClose(Transport* transport, const QString& reason,
                                  const QString& detail) = 0;

protected:
    ~TransportListener() = default;
};

struct TransportConfig {
    QUrl url;  // base address; scheme http, https, ws or wss
    QString path = QStringLiteral("/socket.io/");
    QString sid;  // empty for a handshake
    int connectTimeoutMs = 20000;
    int requestTimeoutMs = 20000;  // polling: each GET and POST; set above the heartbeat window
    qint64 maxIncomingBytes = 1'000'000;
    std::optional<QSslConfiguration> sslConfiguration;
};

// Moves Engine.IO packets; knows nothing of heartbeats, sessions or Socket.IO.
class Transport : public QObject {
    Q_OBJECT
public:
    Transport(TransportConfig config, TransportListener* listener, QObject* parent);

    virtual QString name() const = 0;
    virtual void open() = 0;
    virtual void send(const std::vector<engine::Packet>& packets) = 0;
    // False while a polling POST is in flight; onTransportDrain follows when it completes.
    virtual bool writable() const = 0;
    // Polling only: stop polling once the requests in flight have completed, then report
    // onTransportPaused. Used while the session moves to a websocket.
    virtual void pause() {}
    // Ends the transport without reporting back: sends `pending` and a close packet where the
    // transport can, keeps itself alive until that is on its way, then deletes itself.
    virtual void closeGracefully(const std::vector<engine::Packet>& pending) = 0;
    // Ends the transport at once without reporting back, then deletes itself later.
    virtual void abort() = 0;

    void setSid(const QString& sid) { m_config.sid = sid; }
    void setRequestTimeoutMs(int ms) { m_config.requestTimeoutMs = ms; }

protected:
    // The Engine.IO endpoint for this transport, with the scheme adjusted to it.
    QUrl endpoint(bool websocket);
    void detach() { m_listener = nullptr; }

    TransportConfig m_config;
    TransportListener* m_listener;

private:
    quint64 m_requestCounter = 0;
};

}  // namespace sio
