#pragma once

#include "app/net/timer_channel.h"

namespace kavra {

// The roulette's live timer connection. Its rounds run on the Zevar 36 clock.
const TimerChannelSpec& rouletteChannelSpec();

}  // namespace kavra
