#pragma once

#include "app/games/timer36/timer36_variant.h"

namespace kavra {

struct Settings;

// The bet submission: POST of the body {"user_id", "games_no", "bets"} to the variant's bet
// endpoint. Adds nothing to the client's failures; the answer is the decoded JSON as it came.
class Timer36BetRepository : public EndpointRepo<Json> {
public:
    Timer36BetRepository(BaseApiServices& api, const Settings& settings,
                         const Timer36Variant& variant);
};

using Divi36BetRepository = Timer36VariantRepo<Timer36BetRepository, &Timer36Variant::divi36>;
using Zevar36BetRepository = Timer36VariantRepo<Timer36BetRepository, &Timer36Variant::zevar36>;

}  // namespace kavra
