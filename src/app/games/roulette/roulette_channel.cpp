/*
 * Builds the fixed description of the timer connection that the roulette listens to.
 */
#include "app/games/roulette/roulette_channel.h"

namespace kavra {

const TimerChannelSpec& rouletteChannelSpec() {
    // Built once, on the first call; callers share it by reference.
    static const TimerChannelSpec spec{QStringLiteral("zor_zevar36"),
                                       timerChannelOptions({QStringLiteral("websocket")}),
                                       TickPayload::TextOnly,
                                       false,
                                       false,
                                       CloseSteps::DisposeThenStopAll};
    return spec;
}

}  // namespace kavra
