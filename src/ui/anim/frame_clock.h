#pragma once

#include <QtGlobal>
#include <functional>

namespace kavra::anim {

// Milliseconds on a monotonic clock. Widgets that animate read the time from one of these at
// paint time, so a test can hand them virtual time instead.
using Clock = std::function<qint64()>;

// The process's monotonic clock.
Clock steadyClock();

// The interval of frame timers: about 60 frames a second.
inline constexpr int kFrameMs = 16;

}  // namespace kavra::anim
