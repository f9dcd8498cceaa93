#pragma once

#include "app/net/json.h"

#include <optional>

namespace kavra {

// One timer tick: seconds left in the phase, and the phase.
struct TimerTick {
    int timerBetTime = 0;
    int timerStatus = 0;
    bool operator==(const TimerTick&) const = default;
};

// What a tick payload may be: JSON text only, or also an object that arrived already decoded.
enum class TickPayload { TextOnly, TextOrObject };

// Decodes a tick; both members must be JSON integers (20.5 and "20" are refused), the seconds
// from 0 to 999. Anything else, including text that is not a JSON object or nests too deep,
// yields nothing.
std::optional<TimerTick> decodeTick(const Json& payload, TickPayload accepted);

}  // namespace kavra
