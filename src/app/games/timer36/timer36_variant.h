#pragma once

#include "app/games/common/phase_ticks.h"
#include "app/games/timer36/timer36_channel.h"
#include "app/games/timer36/timer36_history_model.h"
#include "app/games/timer36/timer36_last_result_model.h"
#include "app/games/timer36/timer36_messages.h"
#include "app/net/endpoint.h"

#include <QString>

namespace kavra {

// The ticks at which the round's phases happen (the phase table runs only where the variant
// says so).
struct Timer36PhaseTicks {
    TickPair open{40, 1};       // betting opens
    TickPair lastCall{20, 1};   // last call
    TickPair close{5, 1};       // betting closes
    TickPair submit{4, 1};      // automatic submission of the bets
    TickPair wheelStart{1, 1};  // the wheels start a moment later
    TickPair result{8, 2};      // the round's result is requested
    int lockedAtOrBelow = 10;   // taps are refused from here down, in status 1 and 2
};

// What a round's phases show and say.
struct Timer36PhaseTexts {
    const char* openImage = timer36::msg::kPlaceBetsImage;
    const char* open = timer36::msg::kPlaceBets;
    const char* lastCallImage = timer36::msg::kLastCallImage;
    const char* lastCall = timer36::msg::kLastCall;
    const char* closeImage = timer36::msg::kNoMoreBetsImage;
    const char* close = timer36::msg::kNoMoreBets;
    const char* spinMusic = timer36::msg::kSpinMusic;
};

// The one-shot delays of a round, in milliseconds. Production values are fixed; a test that
// runs the server's clock faster scales them with Timer36Variant::scaled().
struct Timer36Delays {
    int wheelStartMs = 1000;  // after the tick 1/1: spin music and wheel start
    int tableClearMs = 7000;  // after the result request: the round's bets are cleared
    int announceMs = 5800;    // after the result arrives: announcement and result display
};

// What the screens show differently (used by the game screen, board and panels).
struct Timer36Look {
    QString background;       // table picture
    QString watchFace;        // timer ring face
    int ringFullScale = 40;   // seconds of a full ring
    int ringGreenAbove = 20;  // green while more seconds than this are left
    int ringRedAtMost = 5;    // red at this many seconds or fewer; yellow in between
    int ringAlpha = 195;
    QString neighbourTrack;    // picture of the neighbour dialog's track
    QString leaveConfirmText;  // exit confirmation opened by the leave button
    QString rulesRoute;
    QString historyTitle;
    QString timerBadge;  // first badge of the history panel
    // The screen's buttons.
    bool buttonsFollowBettingClosed = true;  // remove, double, repeat and clear hide once closed
    bool neighbourOnlyUnconfirmed = false;   // the neighbour dialog opens only before acceptance
    double confirmRightW = 0.11;             // the confirm button's place, from the right edge
    double confirmBottomH = 0.255;           // and from the bottom
    // The exit dialog shows this text whatever it is given (empty: the text it is given).
    QString exitFixedText;
    double exitTextSize = 40;
    bool offlineBlank = false;  // without a connection: an empty page instead of the panel
    // The top panel's results column and its neighbours.
    unsigned resultStatus0 = 0xFFF72E00;  // ARGB of a result with "status" 0 (red)
    unsigned resultStatus1 = 0xFFF7D000;  // ... with "status" 1 (black, shown yellow)
    double resultsColumnH = 0.3;          // of H
    int resultsWeight = 700;
    bool minMaxTexts = true;     // the MIN/MAX lines; otherwise an empty box
    double rulesButtonW = 0.15;  // of W
};

// Everything that tells Divi 36 and Zevar 36 apart, as data. One controller, one set of view
// models and repositories run either variant from this descriptor.
struct Timer36Variant {
    QString name;                // "Divi 36" or "Zevar 36", for diagnostics
    TimerOwner owner;            // live channel: event, transports, reconnection, closing steps
    bool runsPhaseTable;         // the ticks drive the round (notices, submission, result)
    bool hasRemoveSingleBet;     // secondary click on a coin takes its bet back
    bool manualBetConTakesFlag;  // isManualBetCon stores its flag; otherwise it always confirms
    bool registersWheelStart;    // the wheel views register start operations too
    bool lastResultAtResult;     // the last-result call knows the at-result mode
    // The REST calls: the bet submission, the last results and the bet history.
    Endpoint<Json> betEndpoint;
    Endpoint<Timer36LastResultModel> lastResultEndpoint;
    Endpoint<Timer36GHModel> historyEndpoint;
    Timer36PhaseTicks ticks;
    Timer36Delays delays;
    Timer36PhaseTexts texts;
    Timer36Look look;

    static const Timer36Variant& divi36();
    static const Timer36Variant& zevar36();

    // A copy whose delays are multiplied by `factor` (for a server whose clock runs faster).
    Timer36Variant scaled(double factor) const;
};

}  // namespace kavra
