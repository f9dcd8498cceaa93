/*
 * Describes each table's live connection as a constant built on first use and chosen by owner. The
 * returned reference stays valid until the program ends, so callers may keep it.
 */
#include "app/games/timer36/timer36_channel.h"

namespace kavra {

const TimerChannelSpec& timer36ChannelSpec(TimerOwner owner) {
    static const TimerChannelSpec divi{QStringLiteral("zor_divi36"),
                                       timerChannelOptions({QStringLiteral("websocket")}),
                                       TickPayload::TextOnly,
                                       false,
                                       false,
                                       CloseSteps::DisconnectTwiceThenStopBackground};
    static const TimerChannelSpec zevar = [] {
        // Starts from the shared timer options and overrides only connecting and reconnecting.
        LiveOptions o =
            timerChannelOptions({QStringLiteral("polling"), QStringLiteral("websocket")});
        o.autoConnect = false;
        o.reconnection = true;
        o.reconnectionAttempts = 5;
        // Evenly spaced attempts, 1000 ms apart: no growing backoff and no jitter.
        o.reconnectionDelayMs = 1000;
        o.reconnectionDelayMaxMs = 1000;
        o.randomizationFactor = 0;
        // Values are matched by position, so the two bare flags must keep their order.
        return TimerChannelSpec{
            QStringLiteral("zor_zevar36"),         o, TickPayload::TextOrObject, true, false,
            CloseSteps::DisconnectTwiceThenStopAll};
    }();
    // An owner other than Zevar36 gets the divi spec.
    return owner == TimerOwner::Zevar36 ? zevar : divi;
}

}  // namespace kavra
