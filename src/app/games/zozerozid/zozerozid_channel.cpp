/*
 * Supplies the fixed settings that ZozErozidController hands to its RoundController base.
 */
#include "app/games/zozerozid/zozerozid_channel.h"

namespace kavra {

const TimerChannelSpec& zozErozidChannelSpec() {
    // Built on the first call and kept until the program exits, so returned references stay valid.
    static const TimerChannelSpec spec{QStringLiteral("zor_zozerozid"),
                                       timerChannelOptions({QStringLiteral("websocket")}),
                                       TickPayload::TextOnly,
                                       false,
                                       true,
                                       CloseSteps::DisconnectKeepHandlersThenStopAll};
    return spec;
}

}  // namespace kavra
