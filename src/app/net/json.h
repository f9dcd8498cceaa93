#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kavra {

// Everything that goes on the wire or writes itself back keeps its key order.
using Json = nlohmann::ordered_json;

namespace json {

inline std::string toStd(const QString& s) {
    return s.toStdString();
}
inline QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// Strict readers: a member of the wrong type reads as absent, never throws.
std::optional<qint64> integer(const Json& obj,
                              const char* key);                  // integers only (no 20.5, no "20")
std::optional<double> number(const Json& obj, const char* key);  // any JSON number
std::optional<QString> text(const Json& obj, const char* key);   // JSON strings only
std::optional<bool> boolean(const Json& obj, const char* key);   // JSON true/false only
// The server's "text form" of a value: strings as they are, numbers and booleans printed,
// null and absent as nothing.
std::optional<QString> textForm(const Json& obj, const char* key);
QString dumpCompact(const Json& value);
// The start of a value for a diagnostic line, at most kPreviewChars characters and its full
// length: a text is cut without printing it whole first.
inline constexpr qsizetype kPreviewChars = 80;
QString preview(const Json& value);

// The deepest nesting accepted in JSON from outside (see sio::kMaxJsonDepth for the reason).
int maxDepth();
// Whether `text` nests no deeper than maxDepth(); a plain scan that never recurses.
bool depthWithin(std::string_view text);
// JSON text from outside (an answer's body, a tick's text), checked for nesting before anything
// is built: discarded when it is not JSON or nests deeper than maxDepth().
Json parse(std::string_view text);

}  // namespace json
}  // namespace kavra
