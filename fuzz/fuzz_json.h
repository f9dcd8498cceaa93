#pragma once

// For the targets whose input is a JSON document, as a REST answer is.

#include "fuzz_target.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace kavra::fuzz {

// The input as a JSON document, as the REST client decodes an answer's body; nothing when it is
// not JSON, which is where a real answer's decoding stops too.
inline std::optional<nlohmann::ordered_json> parseJson(std::string_view text) {
    auto value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// A value written out and read back, the way it travels between client and server.
inline nlohmann::ordered_json reparsed(const nlohmann::ordered_json& value) {
    return nlohmann::ordered_json::parse(value.dump());
}

}  // namespace kavra::fuzz
