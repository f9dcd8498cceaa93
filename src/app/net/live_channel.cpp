#include "app/net/live_channel.h"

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

}  // namespace

std::unique_ptr<LiveConnection> SioChannelFactory::create(const LiveOptions& options) {
    sio::Options o;
    o.url = url_;
    o.transports = options.transports;
    if (options.autoConnect) o.autoConnect = *options.autoConnect;
    if (options.reconnection) o.reconnection = *options.reconnection;
    if (options.reconnectionAttempts) o.reconnectionAttempts = *options.reconnectionAttempts;
    if (options.reconnectionDelayMs) o.reconnectionDelayMs = *options.reconnectionDelayMs;
    return std::make_unique<SioConnection>(std::move(o));
}

}  // namespace kavra
