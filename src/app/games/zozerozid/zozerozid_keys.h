#pragma once

namespace kavra {

class ZozErozid;
class ZozErozidController;

// The ten-number table's keys and names: arrows move between the number cells, Enter or Space
// bets on one (as a tap does, with the same rules); 1 to 8 and Page Up / Page Down pick the
// trays' chips; B "Bet Ok", C "Cancel Bet", T "Take", H the history, L "Exit".
void setUpZozErozidKeys(ZozErozid& screen, ZozErozidController& controller);
// What a screen reader reads of the table's figures and trays, after each rebuild.
void nameZozErozidFigures(ZozErozid& screen, const ZozErozidController& controller);

}  // namespace kavra
