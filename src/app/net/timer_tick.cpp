#include "app/net/timer_tick.h"

#include <limits>

namespace kavra {

namespace {

// The seconds a tick may carry. A phase counts down from at most a minute in every game, and the
// timer boxes show up to three digits; a value past them, or below zero, is no countdown any
// round can show ("Time Left:-2147483648"), so the tick is dropped like any other bad one.
constexpr int kMaxTickSeconds = 999;

std::optional<int> smallInteger(const Json& obj, const char* key) {
    const auto v = json::integer(obj, key);
    // Checked before the cast: 2147483648 is refused here instead of wrapping to a negative int.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}
}  // namespace

std::optional<TimerTick> decodeTick(const Json& payload, TickPayload accepted) {
    Json object;
    if (payload.is_string()) {
        object = json::parse(payload.get_ref<const std::string&>());
        if (object.is_discarded()) return std::nullopt;
    } else if (payload.is_object() && accepted == TickPayload::TextOrObject) {
        object = payload;
    } else {
        return std::nullopt;
    }
    if (!object.is_object()) return std::nullopt;
    const auto seconds = smallInteger(object, "timerBetTime");
    const auto status = smallInteger(object, "timerStatus");
    if (!seconds || !status) return std::nullopt;
    if (*seconds < 0 || *seconds > kMaxTickSeconds) return std::nullopt;
    return TimerTick{*seconds, *status};
}

}  // namespace kavra
