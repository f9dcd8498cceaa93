#pragma once

#include "app/net/base_api_services.h"

#include <QString>
#include <deque>
#include <stdexcept>

namespace kavra::test {

// A scripted REST server: every call waits until the test answers it, in any order.
class FakeApi final : public BaseApiServices {
public:
    struct Call {
        QString method;  // "GET" or "POST"
        QString url;
        Json body;
        ApiCallback done;
    };

    void getGetApiResponse(const QString& url, ApiCallback done) override {
        calls.push_back({QStringLiteral("GET"), url, Json(), std::move(done)});
        ++total;
    }
    void getPostApiResponse(const QString& url, const Json& data, ApiCallback done) override {
        calls.push_back({QStringLiteral("POST"), url, data, std::move(done)});
        ++total;
    }

    bool hasPending() const { return !calls.empty(); }
    const Call& pending(size_t i = 0) const { return calls.at(i); }

    // Answers the oldest pending call (or the i-th) with a body or a failure.
    void reply(const Json& body, size_t i = 0) { finish(i, ApiResult::success(body)); }
    void fail(ApiFailure failure, size_t i = 0) {
        finish(i, ApiResult::failure(std::move(failure)));
    }
    void replyText(const char* jsonText, size_t i = 0) { reply(Json::parse(jsonText), i); }

    // Answers the oldest pending call whose URL contains `fragment`.
    void replyTo(const QString& fragment, const Json& body) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].url.contains(fragment)) return reply(body, i);
        throw std::logic_error("no pending call to " + fragment.toStdString());
    }

    std::deque<Call> calls;
    int total = 0;

private:
    void finish(size_t i, ApiResult result) {
        Call c = std::move(calls.at(i));
        calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(i));
        c.done(std::move(result));
    }
};

}  // namespace kavra::test
