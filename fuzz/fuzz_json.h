#pragma once

// For the targets whose input is a JSON document, as a REST answer is.

#include "fuzz_target.h"
#include "sio/sio_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kavra::fuzz {

// How deep a value nests (a scalar is 0), walked without recursion.
template <typename Json>
int depthOf(const Json& root) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *value) pending.push_back({&child, depth + 1});
    }
    return deepest;
}

// The input as a JSON document, as the REST client decodes an answer's body (nesting checked
// before anything is built); nothing when it is not JSON or nests too deep, which is where a
// real answer's decoding stops too.
inline std::optional<nlohmann::ordered_json> parseJson(std::string_view text) {
    auto value = sio::parseBounded(text);
    if (value.is_discarded()) return std::nullopt;
    KAVRA_FUZZ_CHECK(depthOf(value) <= sio::kMaxJsonDepth);
    return value;
}

// A value written out and read back, the way it travels between client and server.
inline nlohmann::ordered_json reparsed(const nlohmann::ordered_json& value) {
    return nlohmann::ordered_json::parse(value.dump());
}

// Two numbers read from the same text: equal, or both not a number.
inline bool sameNumber(double a, double b) {
    return a == b || (a != a && b != b);
}

// A decoded answer written back and read again: the second reading must decode and write the
// same JSON. Returns the second reading (nothing when the first did not decode).
template <typename Model>
std::optional<Model> writtenBack(const std::optional<Model>& model) {
    if (!model) return std::nullopt;
    const auto out = model->toJson();
    auto again = Model::fromJson(reparsed(out));
    KAVRA_FUZZ_CHECK(again && again->toJson() == out);
    return again;
}

// The records of two readings of an answer, pair by pair: both readings have them or neither,
// and as many.
template <typename Records, typename Check>
void eachRecordPair(const std::optional<Records>& first, const std::optional<Records>& second,
                    Check check) {
    KAVRA_FUZZ_CHECK(first.has_value() == second.has_value());
    if (!first) return;
    KAVRA_FUZZ_CHECK(first->size() == second->size());
    for (std::size_t i = 0; i < first->size(); ++i) check((*first)[i], (*second)[i]);
}

}  // namespace kavra::fuzz
