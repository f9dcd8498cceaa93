/*
 * Turns the history answer into records, refusing a body of the wrong shape as a whole, and reads
 * a win's text as a number.
 */
#include "app/games/zozerozid/zozerozid_models.h"

namespace kavra {

double FunBetHistoryData::winAmountValue() const {
    if (!winAmount) return 0;
    bool ok = false;
    const double v = winAmount->trimmed().toDouble(&ok);
    return ok ? v : 0;
}

std::optional<FunBetHistoryModel> FunBetHistoryModel::fromJson(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    // A member that is there with another type than the answer's own is a wrong shape.
    const auto wrongType = [&body](const char* key, bool (Json::*is)() const noexcept) {
        // An absent key passes, but a null is a wrong type: {} is accepted, {"data": null} is not.
        auto it = body.find(key);
        return it != body.end() && !((*it).*is)();
    };
    if (wrongType("status", &Json::is_number_integer) ||
        wrongType("result_count", &Json::is_number_integer) || wrongType("data", &Json::is_array))
        return std::nullopt;
    // One entry that is not an object rejects the whole history.
    if (auto it = body.find("data"); it != body.end())
        for (const Json& e : *it)
            if (!e.is_object()) return std::nullopt;
    return json::fromFields<FunBetHistoryModel>(body, fields());
}

}  // namespace kavra
