#pragma once

#include "app/net/timer_channel.h"

namespace kavra {

// Zoz Erozid's live timer connection; it keeps a connected flag and its handlers on close.
const TimerChannelSpec& zozErozidChannelSpec();

}  // namespace kavra
