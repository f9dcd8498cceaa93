/*
 * Turns one raw payload into a tick by passing it through gates: an accepted form, an object at
 * the top, then two integers that fit an int. Failing any gate yields nothing, so no half-filled
 * tick gets out.
 */
#include "app/net/timer_tick.h"

#include <limits>

namespace kavra {

namespace {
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
        // With exceptions off, bad text gives a discarded value instead of a throw.
        object = Json::parse(payload.get_ref<const std::string&>(), nullptr, false);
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
    return TimerTick{*seconds, *status};
}

}  // namespace kavra
