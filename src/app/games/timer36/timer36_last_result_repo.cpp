/*
 * Ties the last-results call to the endpoint of the given variant, so one class can serve both
 * games.
 */
#include "app/games/timer36/timer36_last_result_repo.h"

#include "app/shell/settings.h"

namespace kavra {

Timer36LastResultRepo::Timer36LastResultRepo(BaseApiServices& api, const Settings& settings,
                                             const Timer36Variant& variant)
    : EndpointRepo(api, settings, variant.lastResultEndpoint) {}

}  // namespace kavra
