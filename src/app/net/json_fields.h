#pragma once

#include "app/net/json_records.h"

#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace kavra::json {

template <typename V>
inline constexpr bool kIsRecordList = false;
template <typename Record>
inline constexpr bool kIsRecordList<std::vector<Record>> = true;

// The strict reader of a member by the type it is kept as: an integer, a number, a text, a
// boolean, any JSON value as sent, or a list of records (see recordList).
template <typename V>
std::optional<V> readAs(const Json& obj, const char* key) {
    if constexpr (std::is_same_v<V, qint64>)
        return integer(obj, key);
    else if constexpr (std::is_same_v<V, double>)
        return number(obj, key);
    else if constexpr (std::is_same_v<V, QString>)
        return text(obj, key);
    else if constexpr (std::is_same_v<V, bool>)
        return boolean(obj, key);
    else if constexpr (std::is_same_v<V, Json>)
        return anyMember(obj, key);
    else
        return recordList<typename V::value_type>(obj, key);
}

template <typename V>
Json written(const V& v) {
    if constexpr (std::is_same_v<V, QString>)
        return Json(v.toStdString());
    else if constexpr (kIsRecordList<V>)
        return recordArray(v);
    else
        return Json(v);
}

// One member of a record or an answer: its key, where it is kept, how it is read, and whether
// an absent one is written back as null or left out.
template <typename T, typename V>
struct Field {
    const char* key;
    std::optional<V> T::*member;
    std::optional<V> (*read)(const Json&, const char*) = &readAs<V>;
    bool omitWhenAbsent = false;

    // Read as the text form of whatever was sent (see textForm).
    constexpr Field asTextForm() const requires std::is_same_v<V, QString> {
        return {key, member, &textForm, omitWhenAbsent};
    }
    // Left out of the written form when absent.
    constexpr Field omitted() const { return {key, member, read, true}; }
};

template <typename T, typename V>
constexpr Field<T, V> field(const char* key, std::optional<V> T::*member) {
    return {key, member};
}

// A record's members in their written order.
template <typename T, typename... V>
using Fields = std::tuple<Field<T, V>...>;

template <typename T, typename... V>
void readFields(std::type_identity_t<T>& out, const Json& obj, const Fields<T, V...>& fields) {
    std::apply([&](const auto&... f) { ((out.*(f.member) = f.read(obj, f.key)), ...); }, fields);
}

template <typename T, typename... V>
T fromFields(const Json& obj, const Fields<T, V...>& fields) {
    T out;
    readFields(out, obj, fields);
    return out;
}

template <typename T, typename... V>
Json toFields(const std::type_identity_t<T>& in, const Fields<T, V...>& fields) {
    Json j = Json::object();
    const auto put = [&](const auto& f) {
        const auto& v = in.*(f.member);
        if (v)
            j[f.key] = written(*v);
        else if (!f.omitWhenAbsent)
            j[f.key] = Json();
    };
    std::apply([&](const auto&... f) { (put(f), ...); }, fields);
    return j;
}

// Every field left out when absent.
template <typename T, typename... V>
constexpr Fields<T, V...> allOmitted(const Fields<T, V...>& fields) {
    return std::apply([](const auto&... f) { return Fields<T, V...>{f.omitted()...}; }, fields);
}

// A record read and written through its field table, `Record::fields()`. A value that is not
// an object reads as a record with every member absent.
template <typename Record>
struct FieldRecord {
    static Record fromJson(const Json& obj) { return fromFields(obj, Record::fields()); }
    Json toJson() const { return toFields(static_cast<const Record&>(*this), Record::fields()); }
};

// An answer read and written through its field table, `Answer::fields()`. Any JSON object
// decodes; anything else is no answer.
template <typename Answer>
struct FieldAnswer {
    static std::optional<Answer> fromJson(const Json& body) {
        if (!body.is_object()) return std::nullopt;
        return fromFields(body, Answer::fields());
    }
    Json toJson() const { return toFields(static_cast<const Answer&>(*this), Answer::fields()); }
};

}  // namespace kavra::json
