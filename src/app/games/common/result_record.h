#pragma once

#include "app/net/json_records.h"

namespace kavra::games {

// Writes a settled round's record back the way the roulette and the Timer 36 tables receive it:
// "id", "games_no", "number", "index", "status", "time", in that order, absent members as null.
// The tables keep their own member types (the roulette keeps each value as sent); any record
// with those six members writes through here.
template <typename Record>
Json resultRecordJson(const Record& r) {
    Json j = Json::object();
    j["id"] = json::orNull(r.id);
    j["games_no"] = json::orNull(r.gamesNo);
    j["number"] = json::orNull(r.number);
    j["index"] = json::orNull(r.index);
    j["status"] = json::orNull(r.status);
    j["time"] = json::orNull(r.time);
    return j;
}

}  // namespace kavra::games
