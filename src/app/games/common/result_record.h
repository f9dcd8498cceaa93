#pragma once

#include "app/net/json_fields.h"

#include <tuple>

namespace kavra::games {

// The members of a settled round's record as the roulette and the Timer 36 tables receive it:
// "id", "games_no", "number", "index", "status", "time", in that order, absent members written
// back as null. The tables keep their own member types (the roulette keeps each value as
// sent), and each member is read by its type; any record with those six members reads and
// writes through here.
template <typename Record>
constexpr auto resultRecordFields() {
    using json::field;
    return std::tuple{field("id", &Record::id),         field("games_no", &Record::gamesNo),
                      field("number", &Record::number), field("index", &Record::index),
                      field("status", &Record::status), field("time", &Record::time)};
}

}  // namespace kavra::games
