#pragma once

#include "app/net/json.h"

#include <QString>
#include <optional>
#include <span>

namespace kavra::games {

// One pocket of a wheel: its number and colour word as the game's table spells it.
struct WheelEntry {
    int no = 0;
    QString co;
    Json toJson() const;  // {"no", "co"}
};

using WheelSpan = std::span<const WheelEntry>;

// A pocket whose number is a text, for wheels with pockets such as "00".
struct NamedWheelEntry {
    QString no;
    QString co;
    Json toJson() const;  // {"no", "co"}, both texts
};

using NamedWheelSpan = std::span<const NamedWheelEntry>;

// The colour word of a number text in a named wheel table, if it is there.
std::optional<QString> colourWordOfName(const QString& number, NamedWheelSpan table);

// Position of a number in a wheel table, if it is there.
std::optional<int> wheelIndexOf(int number, WheelSpan table);
// The colour word of the first pocket with this number; none when the number is missing.
std::optional<QString> colourWordOf(int number, WheelSpan table);

}  // namespace kavra::games
