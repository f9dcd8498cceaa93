#pragma once

#include "sio/manager.h"
#include "sio/options.h"
#include "sio/sio_json.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace sio {

// One Socket.IO connection to the root namespace "/".
//
// Events, built-in and custom, are delivered from the event loop, one at a time and in the order
// they arrived. Built-in events and their arguments:
//   "connect"            ()                      the namespace is connected
//   "connect_error"      (message)               an attempt failed, or the server refused the
//                                                namespace (then nothing reconnects)
//   "disconnect"         (reason)                "io server disconnect", "io client disconnect",
//                                                "ping timeout", "transport close",
//                                                "transport error", "parse error"
//   "reconnect_attempt"  (attempt)               1, 2, ... within one series
//   "reconnect_error"    (message)               a reconnection attempt failed
//   "reconnect"          (attempt)               the attempt that succeeded; "connect" follows
//   "reconnect_failed"   ()                      the attempts ran out; nothing reconnects
//   "error"              (message)               a packet was refused or an emit was dropped
// Messages and reasons are JSON strings. Custom events carry their JSON arguments unchanged: a
// string stays a string, an object stays an object.
//
// Handlers survive reconnections; register them once. A handler may call disconnect(),
// dispose(), connect(), on() or off(), and may delete the client (or its owner).
//
// Emits made while not connected wait for the next "connect" of the current connect(); they
// are dropped when the connection is lost, on disconnect(), on a refused namespace and when the
// reconnection attempts run out. Nothing sent on a lost session is ever replayed.
class Client final : public QObject, private ManagerListener {
    Q_OBJECT
public:
    using Handler = std::function<void(const std::vector<Json>& args)>;

    explicit Client(Options options, QObject* parent = nullptr);
    ~Client() override;

    // Starts connecting; does nothing while connected or while an attempt is under way.
    void connect();
    // Leaves the namespace and closes the session; nothing reconnects afterwards. Idempotent.
    // "disconnect" reaches the handlers before this returns, when the namespace was connected.
    void disconnect();
    bool isConnected() const { return m_connected; }

    void on(const QString& event, Handler handler);
    void off(const QString& event);
    void offAll();

    // Sends a custom event with its arguments (see above for emits made while not connected).
    void emitEvent(const QString& event, std::vector<Json> args = {});

    // disconnect() and offAll().
    void dispose();

    const Options& options() const { return m_options; }
    // "polling" or "websocket" while a session exists, otherwise empty.
    QString transportName() const { return m_manager->transportName(); }

private:
    struct Entry {
        QString event;
        Handler handler;
        bool removed = false;
    };
    struct Pending {
        QString event;
        std::vector<Json> args;
    };

    void onManagerOpen() override;
    bool wantsEvent(std::string_view name) const override;
    void onManagerPacket(socketio::Packet&& packet) override;
    void onManagerConnectionLost(const QString& reason, const QString& detail) override;
    void onManagerAttemptFailed(const QString& error, bool reconnecting) override;
    void onManagerError(const QString& error) override;
    void onManagerReconnectAttempt(int attempt) override;
    void onManagerReconnectFailed() override;

    void onConnectAck();
    void stop();
    void post(const QString& event, std::vector<Json> args = {});
    void drain();
    // Calls the handlers of one event; false when a handler deleted the client.
    bool deliver(const QString& event, const std::vector<Json>& args);

    Options m_options;
    Manager* m_manager;
    bool m_active = false;     // connect() holds: attempts go on until connected or given up
    bool m_connected = false;  // the namespace is connected
    bool m_autoConnectPending = false;
    bool m_drainScheduled = false;
    // Counts disconnect() calls: an event being delivered when disconnect() is called from one
    // of its handlers goes no further.
    quint64 m_generation = 0;
    std::vector<std::string> m_sendBuffer;
    std::deque<Pending> m_inbox;
    std::vector<std::shared_ptr<Entry>> m_handlers;
};

}  // namespace sio
