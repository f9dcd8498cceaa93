#pragma once

#include "sio/engine_session.h"
#include "sio/options.h"
#include "sio/socket_packet.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QNetworkAccessManager;

namespace sio {

class ManagerListener {
public:
    virtual void onManagerOpen() = 0;  // engine session open: time to connect the namespace
    // Whether anyone handles the custom event `name`; the arguments of one nobody handles are
    // never decoded.
    virtual bool wantsEvent(std::string_view name) const = 0;
    virtual void onManagerPacket(socketio::Packet&& packet) = 0;
    // A session that had reached the namespace ended.
    virtual void onManagerConnectionLost(const QString& reason, const QString& detail) = 0;
    // An attempt ended before the namespace was connected.
    virtual void onManagerAttemptFailed(const QString& error, bool reconnecting) = 0;
    // A packet that was refused without ending the session.
    virtual void onManagerError(const QString& error) = 0;
    virtual void onManagerReconnectAttempt(int attempt) = 0;
    virtual void onManagerReconnectFailed() = 0;

protected:
    ~ManagerListener() = default;
};

// Owns at most one engine session at a time and replaces it after a loss, with backoff.
class Manager final : public QObject, private EngineListener {
    Q_OBJECT
public:
    Manager(Options options, ManagerListener* listener, QObject* parent);
    ~Manager() override;

    // Starts connecting unless a session or a pending reconnection already exists.
    void open();
    // Ends the session and every pending reconnection; nothing reconnects afterwards until
    // open() is called again. Reports nothing.
    void close();
    // Sends one encoded Socket.IO packet on the current session.
    bool send(std::string packet);
    // The namespace is connected: stops the attempt's time-out and resets the backoff. Returns
    // the number of the reconnection attempt that succeeded, 0 for a first connection.
    int markConnected();

    bool reconnecting() const { return m_reconnectTimer.isActive() || m_reconnecting; }
    QString transportName() const;

private:
    void startSession();
    void dropSession(bool graceful);
    void onEngineOpen() override;
    void onEngineMessage(const std::string& data) override;
    void onEngineClose(const QString& reason, const QString& detail) override;
    void sessionEnded(const QString& reason, const QString& detail);
    void scheduleReconnect();

    Options m_options;
    ManagerListener* m_listener;
    QNetworkAccessManager* m_nam;
    QPointer<EngineSession> m_session;
    QTimer m_connectTimer;
    QTimer m_reconnectTimer;
    int m_attempts = 0;           // reconnection attempts made in the current series
    bool m_reconnecting = false;  // the current session is a reconnection attempt
    bool m_connected = false;     // the current session reached the namespace
    bool m_skipReconnect = false;
};

}  // namespace sio
