#pragma once

namespace sio {

// Delay before reconnection attempt number `attempt` (0 for the first):
// base * 2^attempt, moved by up to randomizationFactor of itself (down when floor(random * 10)
// is even, up otherwise), then capped at maxMs. `random` is a value in [0, 1).
// The exponent is clamped, so a long outage never overflows into a zero delay.
int backoffDelayMs(int attempt, int baseMs, int maxMs, double randomizationFactor, double random);

}  // namespace sio
