#include "app/net/json.h"

#include "sio/sio_json.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kavra::json {

namespace {
// The result points into `obj`, so it must not outlive it.
const Json* member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

std::optional<qint64> integer(const Json& obj, const char* key) {
    const Json* v = member(obj, key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        // 9223372036854775808, one past the qint64 maximum, would turn negative in the cast, so it
        // reads as absent.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(u);
    }
    return v->get<std::int64_t>();
}

// The member's value when its JSON type passes `is`.
template <typename T, typename Is>
std::optional<T> typed(const Json& obj, const char* key, Is is) {
    const Json* v = member(obj, key);
    if (!v || !((*v).*is)()) return std::nullopt;
    return v->get<T>();
}

std::optional<double> number(const Json& obj, const char* key) {
    return typed<double>(obj, key, &Json::is_number);
}

std::optional<QString> text(const Json& obj, const char* key) {
    const auto s = typed<std::string>(obj, key, &Json::is_string);
    return s ? std::optional<QString>(fromStd(*s)) : std::nullopt;
}

std::optional<bool> boolean(const Json& obj, const char* key) {
    return typed<bool>(obj, key, &Json::is_boolean);
}

std::optional<QString> textForm(const Json& obj, const char* key) {
    const Json* v = member(obj, key);
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_string()) return fromStd(v->get<std::string>());
    // Objects and arrays also end up here and come out as JSON text.
    return fromStd(v->dump());
}

QString dumpCompact(const Json& value) {
    // Invalid UTF-8 is replaced; dump's default handler would throw.
    return fromStd(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString preview(const Json& value) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        const std::size_t kept = std::min(s.size(), static_cast<std::size_t>(kPreviewChars));
        const QString head = QString::fromUtf8(s.data(), static_cast<qsizetype>(kept));
        if (kept == s.size()) return QLatin1Char('"') + head + QLatin1Char('"');
        return QLatin1Char('"') + head + QStringLiteral("... (%1 bytes)").arg(s.size());
    }
    const QString dumped = dumpCompact(value);
    if (dumped.size() <= kPreviewChars) return dumped;
    return dumped.left(kPreviewChars) + QStringLiteral("... (%1 characters)").arg(dumped.size());
}

int maxDepth() {
    return sio::kMaxJsonDepth;
}

bool depthWithin(std::string_view text) {
    return sio::jsonDepthWithin(text, sio::kMaxJsonDepth);
}

Json parse(std::string_view text) {
    return sio::parseBounded(text);
}

}  // namespace kavra::json
