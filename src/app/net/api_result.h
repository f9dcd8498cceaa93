#pragma once

#include "app/net/app_exception.h"
#include "app/net/json.h"

#include <functional>
#include <optional>

namespace kavra {

// Why a REST call failed. Only kind App carries an AppException; a time-out, a body that is
// not JSON (or not decodable in its charset) and any other failure (a malformed URL, say)
// are distinct kinds that reach the caller unchanged.
struct ApiFailure {
    enum class Kind { App, Timeout, Format, Other };

    Kind kind = Kind::Other;
    std::optional<AppException> app;  // set exactly when kind == App
    QString detail;                   // diagnostic text for the other kinds

    static ApiFailure fromApp(AppException e) { return {Kind::App, std::move(e), {}}; }
    static ApiFailure timeout() {
        return {Kind::Timeout, std::nullopt,
                QStringLiteral("TimeoutException after 0:00:10.000000: Future not completed")};
    }
    static ApiFailure format(QString d) { return {Kind::Format, std::nullopt, std::move(d)}; }
    static ApiFailure other(QString d) { return {Kind::Other, std::nullopt, std::move(d)}; }

    bool isApp() const { return kind == Kind::App; }
    // The text form shown by the screens that show failures.
    QString toString() const { return app ? app->toString() : detail; }
};

// Outcome of one REST call: the decoded JSON value of the body, or a failure.
class ApiResult {
public:
    static ApiResult success(Json value) { return ApiResult(std::move(value)); }
    static ApiResult failure(ApiFailure f) { return ApiResult(std::move(f)); }

    bool ok() const { return !failure_.has_value(); }
    const Json& value() const { return value_; }
    const ApiFailure& error() const { return *failure_; }

private:
    explicit ApiResult(Json v) : value_(std::move(v)) {}
    explicit ApiResult(ApiFailure f) : failure_(std::move(f)) {}

    Json value_;
    std::optional<ApiFailure> failure_;
};

using ApiCallback = std::function<void(ApiResult)>;

// A call's answer decoded into its model, or why there is none; exactly one of the two is set.
template <typename Model>
struct ModelResult {
    std::optional<Model> model;
    std::optional<ApiFailure> failure;
    bool ok() const { return model.has_value(); }
};

}  // namespace kavra
