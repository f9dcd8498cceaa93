#pragma once

#include "app/net/json.h"

#include <optional>
#include <type_traits>

namespace kavra::timer36 {

// A member for write-back: its value, or null when it was absent.
template <typename T>
Json orNull(const std::optional<T>& v) {
    if (!v) return Json();
    if constexpr (std::is_same_v<T, QString>)
        return Json(v->toStdString());
    else
        return Json(*v);
}

// A member of any type, kept as sent; absent when missing.
inline std::optional<Json> anyMember(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    return *it;
}

}  // namespace kavra::timer36
