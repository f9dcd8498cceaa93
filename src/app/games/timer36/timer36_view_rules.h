#pragma once

namespace kavra {

class Timer36Controller;
struct Timer36Variant;

namespace timer36 {

// What the screen's show rules read from the round controller.
struct ScreenState {
    bool hasBets = false;
    bool hasLastBets = false;
    bool bettingClosed = false;
    bool betsConfirmed = false;
    int seconds = 0;          // timerBetTime
    int status = 0;           // timerStatus
    bool submitting = false;  // the round's chips are on their way to the server

    static ScreenState of(const Timer36Controller& c);
};

// Which of the screen's controls show and act, for a variant in a state.
struct ScreenControls {
    enum class RepeatPlace { Empty, Repeat, Clear };

    bool remove = false;
    bool doubleAll = false;
    RepeatPlace repeatPlace = RepeatPlace::Empty;
    bool confirm = false;          // the confirm button is shown
    bool confirmAccepted = false;  // ... with the accepted picture
    bool confirmSending = false;   // ... marked as sending, and taking no tap
    bool timer = false;            // "Time Left:" and the ring
    bool neighbourOpens = false;   // the neighbour button opens its dialog
    bool leaveAllowed = false;     // the leave button opens the exit confirmation

    static ScreenControls of(const Timer36Variant& variant, const ScreenState& s);
};

}  // namespace timer36
}  // namespace kavra
