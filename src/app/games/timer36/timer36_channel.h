#pragma once

#include "app/net/timer_channel.h"

namespace kavra {

// Which of the two Timer 36 tables a variant describes.
enum class TimerOwner { Divi36, Zevar36 };

// Each table's live timer connection: its event, transports, reconnection and closing steps.
const TimerChannelSpec& timer36ChannelSpec(TimerOwner owner);

}  // namespace kavra
