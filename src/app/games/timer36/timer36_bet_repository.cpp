/*
 * Passes the variant's bet endpoint to the generic endpoint repository, which does the rest of the
 * work.
 */
#include "app/games/timer36/timer36_bet_repository.h"

#include "app/shell/settings.h"

namespace kavra {

Timer36BetRepository::Timer36BetRepository(BaseApiServices& api, const Settings& settings,
                                           const Timer36Variant& variant)
    : EndpointRepo(api, settings, variant.betEndpoint) {}

}  // namespace kavra
