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

// The members of `out` named by a table of fields (of its own class or of its bases).
template <typename T, typename Table>
void readFields(T& out, const Json& obj, const Table& fields) {
    std::apply([&](const auto&... f) { ((out.*(f.member) = f.read(obj, f.key)), ...); }, fields);
}

template <typename T, typename Table>
T fromFields(const Json& obj, const Table& fields) {
    T out;
    readFields(out, obj, fields);
    return out;
}

template <typename T, typename Table>
Json toFields(const T& in, const Table& fields) {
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
template <typename Table>
constexpr Table allOmitted(const Table& fields) {
    return std::apply([](const auto&... f) { return Table{f.omitted()...}; }, fields);
}

// A record read and written through its field table, `Record::fields()`. A value that is not
// an object reads as a record with every member absent.
template <typename Record>
struct FieldRecord {
    static Record fromJson(const Json& obj) { return fromFields<Record>(obj, Record::fields()); }
    Json toJson() const { return toFields(static_cast<const Record&>(*this), Record::fields()); }
};

// An answer read and written through its field table, `Answer::fields()`. Any JSON object
// decodes; anything else is no answer.
template <typename Answer>
struct FieldAnswer {
    static std::optional<Answer> fromJson(const Json& body) {
        if (!body.is_object()) return std::nullopt;
        return fromFields<Answer>(body, Answer::fields());
    }
    Json toJson() const { return toFields(static_cast<const Answer&>(*this), Answer::fields()); }
    // Its written form, compact: what a response holding it prints.
    QString toString() const { return dumpCompact(toJson()); }
};

// The outer shape that most list answers share: "message", "success", one member of the call's
// own, then "data", a list of records. A text message is read in its text form, so that a
// message of another type can still be shown. Absent members are written back as null, an
// absent "data" is left out.
template <typename Answer, typename Message, typename Record>
struct SuccessList : FieldAnswer<Answer> {
    using Data = Record;
    std::optional<Message> message;
    std::optional<bool> success;
    std::optional<std::vector<Record>> data;

    bool isSuccess() const { return success.value_or(false); }

protected:
    using Self = Answer;
    // The table with the call's own member `key`, kept in `extra`.
    template <typename Extra>
    static constexpr auto fieldsWith(const char* key, std::optional<Extra> Answer::*extra) {
        auto message = field("message", &SuccessList::message);
        if constexpr (std::is_same_v<Message, QString>) message = message.asTextForm();
        return std::tuple{message, field("success", &SuccessList::success), field(key, extra),
                          field("data", &SuccessList::data).omitted()};
    }
};

}  // namespace kavra::json
