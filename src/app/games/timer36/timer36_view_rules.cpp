#include "app/games/timer36/timer36_view_rules.h"

#include "app/games/timer36/timer36_controller.h"

namespace kavra::timer36 {

namespace {
constexpr int kConfirmFromSeconds = 10;  // the confirm button shows from here up
constexpr int kLeaveAboveSeconds = 5;    // leaving needs more seconds than this
constexpr int kResultStatus = 2;
constexpr int kBettingStatus = 1;
}  // namespace

ScreenState ScreenState::of(const Timer36Controller& c) {
    ScreenState s;
    s.hasBets = !c.bets().empty();
    s.hasLastBets = !c.lastBets().empty();
    s.bettingClosed = c.bettingClosed();
    s.betsConfirmed = c.betsConfirmed();
    s.submitting = c.submitting();
    s.seconds = c.timerBetTime();
    s.status = c.timerStatus();
    return s;
}

ScreenControls ScreenControls::of(const Timer36Variant& variant, const ScreenState& s) {
    const Timer36Look& look = variant.look;
    // Zevar 36's buttons ignore the closing of betting; Divi 36's hide with it.
    // While the chips are on their way nothing may change them: the buttons that would go.
    const bool open =
        !s.betsConfirmed && !s.submitting && !(look.buttonsFollowBettingClosed && s.bettingClosed);
    ScreenControls c;
    c.remove = s.hasBets && open;
    c.doubleAll = s.hasBets && open;
    if (!s.hasBets && s.hasLastBets && open)
        c.repeatPlace = RepeatPlace::Repeat;
    else if (s.hasBets && open)
        c.repeatPlace = RepeatPlace::Clear;
    c.confirm = s.hasBets && s.seconds >= kConfirmFromSeconds && s.status != kResultStatus;
    c.confirmAccepted = c.confirm && s.betsConfirmed;
    c.confirmSending = c.confirm && s.submitting;
    c.timer = s.status == kBettingStatus;
    c.neighbourOpens = !(look.neighbourOnlyUnconfirmed && s.betsConfirmed);
    c.leaveAllowed = s.seconds > kLeaveAboveSeconds && s.status != kResultStatus;
    return c;
}

}  // namespace kavra::timer36
