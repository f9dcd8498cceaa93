#pragma once

#include "app/net/json.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavra {

// How one owner's live connection is set up. Unset values take the Socket.IO client's
// defaults (automatic connection on, unlimited reconnection 1 s to 5 s apart).
struct LiveOptions {
    QStringList transports{QStringLiteral("websocket")};
    std::optional<bool> autoConnect;
    std::optional<bool> reconnection;
    std::optional<int> reconnectionAttempts;
    std::optional<int> reconnectionDelayMs;
    std::optional<int> reconnectionDelayMaxMs;  // the backoff's ceiling
    std::optional<double> randomizationFactor;  // 0: every attempt waits exactly its delay
};

// The wait before reconnection attempt `attempt` (0 for the first) of a connection made with
// these options, for a random draw in [0, 1); what the Socket.IO client's backoff will do.
int liveReconnectDelayMs(const LiveOptions& options, int attempt, double random);

// One connection to the live server's root namespace. Built-in events ("connect",
// "disconnect", "connect_error", "reconnect", "reconnect_attempt", "error") and custom ones
// arrive through on(); arguments are JSON values as sent (a string stays a string).
class LiveConnection : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const std::vector<Json>& args)>;
    using QObject::QObject;

    virtual void on(const QString& event, Handler handler) = 0;
    virtual void offAll() = 0;
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    virtual void emitEvent(const QString& event, std::vector<Json> args = {}) = 0;
};

// Makes a new connection for every call; connections are never shared between owners.
class LiveChannelFactory {
public:
    virtual ~LiveChannelFactory() = default;
    virtual std::unique_ptr<LiveConnection> create(const LiveOptions& options) = 0;
};

// Connections over the project's Socket.IO client to the live server address.
class SioChannelFactory final : public LiveChannelFactory {
public:
    explicit SioChannelFactory(QUrl liveUrl) : url_(std::move(liveUrl)) {}
    std::unique_ptr<LiveConnection> create(const LiveOptions& options) override;

private:
    QUrl url_;
};

}  // namespace kavra
