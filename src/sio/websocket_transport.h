#pragma once

#include "sio/transport.h"

#include <QAbstractSocket>
#include <QPointer>
#include <QTimer>

class QWebSocket;

namespace sio {

// One Engine.IO packet per text frame over a QWebSocket.
class WebSocketTransport final : public Transport {
    Q_OBJECT
public:
    WebSocketTransport(TransportConfig config, TransportListener* listener, QObject* parent);
    ~WebSocketTransport() override;

    QString name() const override { return QStringLiteral("websocket"); }
    void open() override;
    void send(const std::vector<engine::Packet>& packets) override;
    bool writable() const override { return m_open; }
    void closeGracefully(const std::vector<engine::Packet>& pending) override;
    void abort() override;

private:
    void onConnected();
    void onTextMessage(const QString& message);
    void onBinaryMessage(const QByteArray& message);
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();
    // Reports the end of the transport to the listener, exactly once.
    void fail(const QString& reason, const QString& detail);
    void release();

    QPointer<QWebSocket> m_ws;
    QTimer m_connectTimer;
    bool m_open = false;
    bool m_done = false;
};

}  // namespace sio
