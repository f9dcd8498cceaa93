#pragma once

#include "app/net/api_result.h"
#include "app/net/base_api_services.h"
#include "app/net/json.h"

#include <QString>
#include <array>
#include <concepts>
#include <functional>
#include <utility>

namespace kavra {

enum class HttpMethod { Get, Post };

// The answer model of a call whose answer must be a JSON object; the caller gets it as it came
// and reads the members it needs. (`Json` as the answer model takes any JSON value.)
struct JsonObject {};

namespace endpoint_detail {

// How an answer is decoded into the model it stands for. A model decodes itself with
// `Model::fromJson`, which gives nothing for a body of the wrong shape.
template <typename Answer>
struct Decoder {
    using Result = ModelResult<Answer>;
    static Result decode(ApiResult r, const char* shapeError) {
        if (!r.ok()) return {std::nullopt, r.error()};
        std::optional<Answer> model = Answer::fromJson(r.value());
        if (!model) return {std::nullopt, ApiFailure::format(QString::fromLatin1(shapeError))};
        return {std::move(model), std::nullopt};
    }
};

template <>
struct Decoder<Json> {
    using Result = ApiResult;
    static Result decode(ApiResult r, const char*) { return r; }
};

template <>
struct Decoder<JsonObject> {
    using Result = ApiResult;
    static Result decode(ApiResult r, const char* shapeError) {
        if (r.ok() && !r.value().is_object())
            return ApiResult::failure(ApiFailure::format(QString::fromLatin1(shapeError)));
        return r;
    }
};

}  // namespace endpoint_detail

// What the caller of an endpoint gets: the model or the failure (ApiResult where the model is
// JSON itself).
template <typename Answer>
using EndpointResult = typename endpoint_detail::Decoder<Answer>::Result;
template <typename Answer>
using EndpointCallback = std::function<void(EndpointResult<Answer>)>;

// The most members a request body has (the transfer has four).
inline constexpr std::size_t kMaxBodyKeys = 4;
using BodyKeys = std::array<const char*, kMaxBodyKeys>;

// One REST call as data. Its URL is the REST base address, `path`, and for a call about the
// player the percent-encoded user id followed by `afterUserId`. A POST sends a JSON object with
// the members `body` names, in that order. Every answer is decoded by one decoder into
// `Answer`; one of the wrong shape fails as a format failure with the text `shapeError`.
template <typename Answer>
struct Endpoint {
    using Model = Answer;
    using Result = EndpointResult<Answer>;
    using Callback = EndpointCallback<Answer>;

    HttpMethod method = HttpMethod::Get;
    const char* path = "";
    BodyKeys body{};  // POST only; unused places are null
    const char* shapeError = "answer has an unknown shape";
    bool aboutUser = false;
    const char* afterUserId = "";
};

template <typename Answer>
constexpr Endpoint<Answer> postEndpoint(const char* path, BodyKeys body,
                                        const char* shapeError = "answer is not an object") {
    return {HttpMethod::Post, path, body, shapeError, false, ""};
}

template <typename Answer>
constexpr Endpoint<Answer> userGetEndpoint(const char* path, const char* shapeError,
                                           const char* afterUserId = "") {
    return {HttpMethod::Get, path, {}, shapeError, true, afterUserId};
}

// A full URL from a path under the REST base address, which gains a trailing slash if it has
// none ("http://h/api" and "login" give "http://h/api/login").
QString endpointUrl(const QString& restBase, const QString& path);
// The URL of a call about the player: the id is percent-encoded, so that whatever is stored
// can only ever be that one part of the URL.
QString endpointUrl(const QString& restBase, const QString& pathBeforeId, const QString& userId,
                    const QString& afterId = {});

// The body of a POST: `values` under the endpoint's keys, in their order.
Json requestBody(const BodyKeys& keys, std::initializer_list<Json> values);
// Whether `body` is an object with exactly the keys, in their order.
bool bodyMatches(const BodyKeys& keys, const Json& body);

// The calls of one or more endpoints through one client, under the REST base address it was
// given (read at each call, so a changed setting applies to the next call). Each call starts at
// once and its callback runs exactly once, later, as the client's does.
class EndpointCalls {
public:
    // `restBase` is read at each call, so it must outlive this object.
    EndpointCalls(BaseApiServices& api, const QString& restBase) : api_(api), restBase_(restBase) {}
    EndpointCalls(BaseApiServices& api, QString&& restBase) = delete;
    // Any settings that carry the REST base address as `restBaseUrl`.
    template <typename Config>
    requires requires(const Config& c) {
        { c.restBaseUrl } -> std::convertible_to<const QString&>;
    }
    EndpointCalls(BaseApiServices& api, const Config& config)
        : EndpointCalls(api, config.restBaseUrl) {}

    // The one call every endpoint is served by: its method, its URL (with `userId` where it
    // is about the player) and, for a POST, `body` as given (a body whose keys are not the
    // endpoint's is logged). The answer goes through the endpoint's decoder.
    template <typename Answer>
    void call(const Endpoint<Answer>& ep, const QString& userId, const Json& body,
              EndpointCallback<Answer> done) const {
        const QString path = QString::fromLatin1(ep.path);
        const QString url =
            ep.aboutUser ? endpointUrl(restBase_, path, userId, QString::fromLatin1(ep.afterUserId))
                         : endpointUrl(restBase_, path);
        ApiCallback decoded = decoding<Answer>(ep.shapeError, std::move(done));
        if (ep.method == HttpMethod::Get) {
            api_.getGetApiResponse(url, std::move(decoded));
            return;
        }
        checkBody(ep.path, ep.body, body);
        api_.getPostApiResponse(url, body, std::move(decoded));
    }
    template <typename Answer>
    void post(const Endpoint<Answer>& ep, const Json& body, EndpointCallback<Answer> done) const {
        call(ep, QString(), body, std::move(done));
    }
    // A POST of `values` under the endpoint's keys.
    template <typename Answer>
    void post(const Endpoint<Answer>& ep, std::initializer_list<Json> values,
              EndpointCallback<Answer> done) const {
        call(ep, QString(), requestBody(ep.body, values), std::move(done));
    }
    template <typename Answer>
    void getFor(const Endpoint<Answer>& ep, const QString& userId,
                EndpointCallback<Answer> done) const {
        call(ep, userId, Json(), std::move(done));
    }

private:
    template <typename Answer>
    static ApiCallback decoding(const char* shapeError, EndpointCallback<Answer> done) {
        return [shapeError, done = std::move(done)](ApiResult r) {
            done(endpoint_detail::Decoder<Answer>::decode(std::move(r), shapeError));
        };
    }
    static void checkBody(const char* path, const BodyKeys& keys, const Json& body);

    BaseApiServices& api_;
    const QString& restBase_;
};

// The repository of one endpoint: the calls to it through one client.
template <typename Answer>
class EndpointRepo {
public:
    using Result = EndpointResult<Answer>;
    using Callback = EndpointCallback<Answer>;

    template <typename Config>
    EndpointRepo(BaseApiServices& api, const Config& config, const Endpoint<Answer>& endpoint)
        : calls_(api, config), endpoint_(endpoint) {}
    virtual ~EndpointRepo() = default;

    void post(const Json& body, Callback done) const {
        calls_.post(endpoint_, body, std::move(done));
    }
    void getFor(const QString& userId, Callback done) const {
        calls_.getFor(endpoint_, userId, std::move(done));
    }

private:
    EndpointCalls calls_;
    Endpoint<Answer> endpoint_;
};

}  // namespace kavra
