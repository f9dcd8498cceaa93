/*
 * Sits between the application and the real API client: each GET or POST is noted, passed on
 * unchanged, and its answer filed before the application's callback runs. track() ties an answer
 * to its call by index, so answers may arrive in any order. fetch() works apart from the record
 * and waits up to ten seconds for one answer.
 */
#pragma once

#include "app/net/base_api_services.h"
#include "app/net/network_api_services.h"

#include <QElapsedTimer>
#include <QList>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

namespace kavra::test {

// Passes every call to the real client and keeps a record of it and of its answer. `answered`
// runs after the application has handled the answer.
class RecordingApi final : public BaseApiServices {
public:
    struct Call {
        QString method;
        QString url;
        Json body;
        // Empty while the call is pending and also after it failed.
        std::optional<Json> answer;
    };

    explicit RecordingApi(BaseApiServices& real) : real_(real) {}

    void getGetApiResponse(const QString& url, ApiCallback done) override {
        real_.getGetApiResponse(url, track(QStringLiteral("GET"), url, Json(), std::move(done)));
    }
    void getPostApiResponse(const QString& url, const Json& data, ApiCallback done) override {
        real_.getPostApiResponse(url, data,
                                 track(QStringLiteral("POST"), url, data, std::move(done)));
    }

    QList<Call> matching(const QString& method, const QString& fragment) const {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.method == method && c.url.contains(fragment)) out << c;
        return out;
    }

    std::vector<Call> calls;
    std::function<void(const Call&)> answered;

private:
    ApiCallback track(const QString& method, const QString& url, const Json& body,
                      ApiCallback done) {
        // An index stays valid when the vector grows and moves its entries, which can happen while
        // an answer is pending or inside done(). Entries must therefore not be removed while calls
        // are pending.
        const size_t index = calls.size();
        calls.push_back({method, url, body, std::nullopt});
        // The callback holds this, so the recorder has to outlive its pending calls.
        return [this, index, done = std::move(done)](ApiResult r) {
            if (r.ok()) calls[index].answer = r.value();
            done(r);
            if (answered) answered(calls[index]);
        };
    }

    BaseApiServices& real_;
};

// Gets one answer from the server, waiting on the event loop.
inline std::optional<Json> fetch(NetworkApiServices& api, const QString& url,
                                 const Json* body = nullptr) {
    std::optional<Json> out;
    bool done = false;
    auto cb = [&](ApiResult r) {
        if (r.ok()) out = r.value();
        done = true;
    };
    if (body)
        api.getPostApiResponse(url, *body, cb);
    else
        api.getGetApiResponse(url, cb);
    QElapsedTimer guard;
    guard.start();
    while (!done && guard.elapsed() < 10000) QTest::qWait(5);
    // Empty after a failed call as well as after the ten seconds.
    return out;
}

}  // namespace kavra::test
