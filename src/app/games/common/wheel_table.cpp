/*
 * Turns wheel entries into JSON and searches wheel tables from the front, by integer or by text
 * number, with an empty optional when nothing matches.
 */
#include "app/games/common/wheel_table.h"

namespace kavra::games {

Json WheelEntry::toJson() const {
    Json j = Json::object();
    j["no"] = no;
    j["co"] = co.toStdString();
    return j;
}

// Returns the zero-based place in the table, not the number: a match in the third entry gives 2.
// With duplicates the first wins.
std::optional<int> wheelIndexOf(int number, WheelSpan table) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].no == number) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<QString> colourWordOf(int number, WheelSpan table) {
    for (const WheelEntry& e : table)
        if (e.no == number) return e.co;
    return std::nullopt;
}

Json NamedWheelEntry::toJson() const {
    Json j = Json::object();
    j["no"] = no.toStdString();
    j["co"] = co.toStdString();
    return j;
}

std::optional<QString> colourWordOfName(const QString& number, NamedWheelSpan table) {
    for (const NamedWheelEntry& e : table)
        if (e.no == number) return e.co;
    return std::nullopt;
}

}  // namespace kavra::games
