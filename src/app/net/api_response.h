#pragma once

#include "app/net/json.h"

#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

// <windows.h>, which Qt's OpenGL header brings in on Windows, defines ERROR as a number; the
// enumerator below keeps its name.
#ifdef ERROR
#undef ERROR
#endif

namespace kavra {

// State of a REST call as the screens show it.
enum class Status { LOADING, COMPLETED, ERROR };

// "Status.LOADING", "Status.COMPLETED", "Status.ERROR".
QString toString(Status status);

namespace detail {

// How a present data value prints in ApiResponse::toString(): texts as they are, numbers and
// booleans printed, JSON compact, models by their own toString() or else their JSON form,
// sequences as "[a, b]".
template <typename T>
QString apiResponseDataText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_convertible_v<const T&, QString>) {
        return QString(value);
    } else if constexpr (std::is_same_v<T, Json>) {
        return json::dumpCompact(value);
    } else if constexpr (requires {
                             { value.toString() } -> std::convertible_to<QString>;
                         }) {
        return value.toString();
    } else if constexpr (requires {
                             { value.toJson() } -> std::convertible_to<Json>;
                         }) {
        return json::dumpCompact(value.toJson());
    } else if constexpr (std::ranges::input_range<const T>) {
        QStringList parts;
        for (const auto& item : value) parts << apiResponseDataText(item);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else {
        static_assert(!sizeof(T), "ApiResponse data needs a text form");
    }
}

}  // namespace detail

// The outcome of a call carried to a screen: loading, completed with data, or an error text.
template <typename T>
class ApiResponse {
public:
    Status status = Status::LOADING;
    std::optional<T> data;           // present when COMPLETED
    std::optional<QString> message;  // present when ERROR

    ApiResponse() = default;
    ApiResponse(Status s, std::optional<T> d, std::optional<QString> m)
        : status(s), data(std::move(d)), message(std::move(m)) {}

    static ApiResponse loading() {
        return ApiResponse(Status::LOADING, std::nullopt, std::nullopt);
    }
    static ApiResponse completed(T value) {
        return ApiResponse(Status::COMPLETED, std::move(value), std::nullopt);
    }
    static ApiResponse error(QString text) {
        return ApiResponse(Status::ERROR, std::nullopt, std::move(text));
    }

    // "Status : <status> \n Message : <message> \n Data : <data>"; an absent message or data
    // prints as "null", an empty message as nothing.
    QString toString() const {
        const QString messageText = message ? *message : QStringLiteral("null");
        const QString dataText = data ? detail::apiResponseDataText(*data) : QStringLiteral("null");
        return QStringLiteral("Status : ") + kavra::toString(status) +
               QStringLiteral(" \n Message : ") + messageText + QStringLiteral(" \n Data : ") +
               dataText;
    }
};

}  // namespace kavra
