#pragma once

#include "app/net/json.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

namespace kavra::json {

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

// The most records read from one list answer. The lists a player sees (transfers, histories,
// last results) are read from the top; the servers send five to a few dozen rows, and 500 is
// more than anyone scrolls through. Past it, every row would still cost widgets and memory: a
// list of 200,000 rows took more than a gigabyte and stalled the window.
inline constexpr std::size_t kMaxListRows = 500;

// The records of an array member, each decoded by Record::fromJson, the first kMaxListRows of
// them; absent when the member is missing or not an array.
template <typename Record>
std::optional<std::vector<Record>> recordList(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) return std::nullopt;
    std::vector<Record> records;
    records.reserve(std::min(it->size(), kMaxListRows));
    for (const Json& e : *it) {
        if (records.size() == kMaxListRows) break;
        records.push_back(Record::fromJson(e));
    }
    return records;
}

// Writes records back as an array, each through its own toJson.
template <typename Record>
Json recordArray(const std::vector<Record>& records) {
    Json array = Json::array();
    for (const Record& r : records) array.push_back(r.toJson());
    return array;
}

}  // namespace kavra::json
