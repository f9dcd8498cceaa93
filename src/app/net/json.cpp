#include "app/net/json.h"

#include "sio/sio_json.h"

#include <cstdint>
#include <limits>

namespace kavra::json {

namespace {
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
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(u);
    }
    return v->get<std::int64_t>();
}

std::optional<double> number(const Json& obj, const char* key) {
    const Json* v = member(obj, key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<QString> text(const Json& obj, const char* key) {
    const Json* v = member(obj, key);
    if (!v || !v->is_string()) return std::nullopt;
    return fromStd(v->get<std::string>());
}

std::optional<bool> boolean(const Json& obj, const char* key) {
    const Json* v = member(obj, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<QString> textForm(const Json& obj, const char* key) {
    const Json* v = member(obj, key);
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_string()) return fromStd(v->get<std::string>());
    return fromStd(v->dump());
}

QString dumpCompact(const Json& value) {
    return fromStd(value.dump(-1, ' ', false, Json::error_handler_t::replace));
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
