/*
 * Adapts the project's Socket.IO client to the LiveConnection interface. create() translates the
 * LiveOptions, adds the factory's URL and wraps a new client, to which the adapter forwards its
 * calls. liveReconnectDelayMs goes through the same translation, so its result rests on the
 * settings a real connection would get.
 */
#include "app/net/live_channel.h"

#include "sio/backoff.h"
#include "sio/client.h"

namespace kavra {

namespace {

class SioConnection final : public LiveConnection {
public:
    explicit SioConnection(sio::Options options)
        : client_(new sio::Client(std::move(options), this)) {}

    void on(const QString& event, Handler handler) override {
        client_->on(event, std::move(handler));
    }
    void offAll() override { client_->offAll(); }
    void connect() override { client_->connect(); }
    void disconnect() override { client_->disconnect(); }
    bool isConnected() const override { return client_->isConnected(); }
    void emitEvent(const QString& event, std::vector<Json> args) override {
        client_->emitEvent(event, std::move(args));
    }

private:
    sio::Client* client_;
};

// Tests whether a value is present, not what it is: a randomizationFactor of 0 or an autoConnect
// of false is copied, while an unset field keeps what sio::Options starts with.
sio::Options sioOptions(const LiveOptions& options) {
    sio::Options o;
    o.transports = options.transports;
    if (options.autoConnect) o.autoConnect = *options.autoConnect;
    if (options.reconnection) o.reconnection = *options.reconnection;
    if (options.reconnectionAttempts) o.reconnectionAttempts = *options.reconnectionAttempts;
    if (options.reconnectionDelayMs) o.reconnectionDelayMs = *options.reconnectionDelayMs;
    if (options.reconnectionDelayMaxMs) o.reconnectionDelayMaxMs = *options.reconnectionDelayMaxMs;
    if (options.randomizationFactor) o.randomizationFactor = *options.randomizationFactor;
    return o;
}

}  // namespace

// Opens no connection: the options serve only as input to the calculation, so the URL is left
// unset.
int liveReconnectDelayMs(const LiveOptions& options, int attempt, double random) {
    const sio::Options o = sioOptions(options);
    return sio::backoffDelayMs(attempt, o.reconnectionDelayMs, o.reconnectionDelayMaxMs,
                               o.randomizationFactor, random);
}

std::unique_ptr<LiveConnection> SioChannelFactory::create(const LiveOptions& options) {
    sio::Options o = sioOptions(options);
    o.url = url_;
    return std::make_unique<SioConnection>(std::move(o));
}

}  // namespace kavra
