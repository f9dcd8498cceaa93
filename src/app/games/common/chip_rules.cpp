#include "app/games/common/chip_rules.h"

namespace kavra::games {

std::optional<ChipRefusal> timingRefusal(const ChipAttempt& a) {
    // Accepted, or on its way to the server: what is on the table is what is being played.
    if (a.sending) return ChipRefusal{msg::kSending};
    if (a.playing) return ChipRefusal{msg::kWaitNextRound};
    if (a.lastSeconds) return ChipRefusal{msg::kWaitToComplete, msg::kWaitToCompleteImage};
    return std::nullopt;
}

std::optional<ChipRefusal> chipRefusal(const ChipAttempt& a) {
    // A stake of nothing (or less) is no chip at all.
    if (a.selectedChip == 0 || a.amount <= 0)
        return ChipRefusal{msg::kSelectChips, msg::kSelectChipsImage, true};
    if (a.walletShort) return ChipRefusal{msg::kNotEnoughBalance};
    if (a.belowOutsideMinimum) return ChipRefusal{msg::kGreaterThanTen, msg::kGreaterThanTenImage};
    return std::nullopt;
}

}  // namespace kavra::games
