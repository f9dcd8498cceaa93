#pragma once

#include "app/net/live_channel.h"

#include <QMap>
#include <QPointer>
#include <vector>

namespace kavra::test {

// A live connection the test drives: it records what the owner does with it and delivers
// whatever events the test pushes.
// No Q_OBJECT: it adds no signals, and test headers are not run through moc.
class FakeLiveConnection final : public LiveConnection {
public:
    explicit FakeLiveConnection(LiveOptions options) : options(std::move(options)) {}

    void on(const QString& event, Handler handler) override {
        calls << "on " + event;
        handlers[event].push_back(std::move(handler));
    }
    void offAll() override {
        calls << "offAll";
        handlers.clear();
    }
    void connect() override { calls << "connect"; }
    void disconnect() override {
        calls << "disconnect";
        connected = false;
    }
    bool isConnected() const override { return connected; }
    void emitEvent(const QString& event, std::vector<Json> args) override {
        calls << "emit " + event;
        emitted.push_back({event, std::move(args)});
    }

    // Delivers an event to the handlers registered for it, as the server would.
    void push(const QString& event, std::vector<Json> args = {}) {
        if (event == QLatin1String("connect")) connected = true;
        if (event == QLatin1String("disconnect")) connected = false;
        auto copy = handlers.value(event);
        for (auto& h : copy) h(args);
    }
    void pushText(const QString& event, const std::string& text) { push(event, {Json(text)}); }

    LiveOptions options;
    QStringList calls;
    QMap<QString, std::vector<Handler>> handlers;
    std::vector<std::pair<QString, std::vector<Json>>> emitted;
    bool connected = false;
};

class FakeLiveFactory final : public LiveChannelFactory {
public:
    std::unique_ptr<LiveConnection> create(const LiveOptions& options) override {
        auto c = std::make_unique<FakeLiveConnection>(options);
        made.push_back(c.get());
        return c;
    }
    FakeLiveConnection* last() const { return made.empty() ? nullptr : made.back().data(); }
    // Connections that still exist (their owner has not dropped them).
    std::vector<QPointer<FakeLiveConnection>> made;
};

}  // namespace kavra::test
