#pragma once

#include "app/games/timer36/timer36_variant.h"

namespace kavra {

struct Settings;

// The bet-history call: GET of the variant's history endpoint for the user (the last five
// bets). A body that is not a JSON object is a format failure.
class Timer36GHRepository : public EndpointRepo<Timer36GHModel> {
public:
    Timer36GHRepository(BaseApiServices& api, const Settings& settings,
                        const Timer36Variant& variant);
};

using Divi36GHRepository = Timer36VariantRepo<Timer36GHRepository, &Timer36Variant::divi36>;
using Zevar36GHRepository = Timer36VariantRepo<Timer36GHRepository, &Timer36Variant::zevar36>;

}  // namespace kavra
