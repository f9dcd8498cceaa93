#pragma once

#include "sio/engine_packet.h"
#include "sio/transport.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>

class QNetworkAccessManager;

namespace sio {

class EngineListener {
public:
    virtual void onEngineOpen() = 0;
    virtual void onEngineMessage(const std::string& data) = 0;
    // Reported once, only for ends the session did not get from close()/abort().
    virtual void onEngineClose(const QString& reason, const QString& detail) = 0;

protected:
    ~EngineListener() = default;
};

struct EngineConfig {
    TransportConfig transport;  // sid empty: every session does its own handshake
    QStringList transports{QStringLiteral("polling"), QStringLiteral("websocket")};
};

// One Engine.IO session: handshake, heartbeat deadline, write buffer, and the move from
// polling to a websocket. A lost session is never resumed; the next one starts from scratch.
class EngineSession final : public QObject, private TransportListener {
    Q_OBJECT
public:
    enum class State { Idle, Opening, Open, Closed };

    EngineSession(EngineConfig config, QNetworkAccessManager* nam, EngineListener* listener,
                  QObject* parent);
    ~EngineSession() override;

    void open();
    // Queues one message packet. False when the session is closed or the message is larger than
    // the server accepts (it is dropped with a diagnostic).
    bool send(std::string message);
    // Sends what is buffered plus a close packet where possible and ends the session.
    void close();
    // Ends the session at once.
    void abort();

    State state() const { return m_state; }
    QString transportName() const;
    QString sid() const { return QString::fromStdString(m_handshake.sid); }
    const engine::Handshake& handshake() const { return m_handshake; }

private:
    Transport* createTransport(const QString& name, const QString& sid);
    void onTransportOpen(Transport* transport) override;
    void onTransportPacket(Transport* transport, const engine::Packet& packet) override;
    void onTransportDrain(Transport* transport) override;
    void onTransportPaused(Transport* transport) override;
    void onTransportClose(Transport* transport, const QString& reason,
                          const QString& detail) override;

    void onHandshake(const engine::Packet& packet);
    void onProbePacket(const engine::Packet& packet);
    void startProbe();
    void discardProbe(const QString& why);
    void restartHeartbeat();
    void flush();
    void finish(const QString& reason, const QString& detail);
    void stopTimers();

    EngineConfig m_config;
    QNetworkAccessManager* m_nam;
    EngineListener* m_listener;
    State m_state = State::Idle;
    engine::Handshake m_handshake;
    QPointer<Transport> m_transport;
    QPointer<Transport> m_probe;
    bool m_upgrading = false;  // probe answered: polling is pausing, writes wait
    std::deque<engine::Packet> m_writeBuffer;
    QTimer m_heartbeat;
    QTimer m_probeTimer;
};

}  // namespace sio
