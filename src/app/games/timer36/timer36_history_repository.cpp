/*
 * Ties the bet-history call to the history endpoint of the given variant; the base class does the
 * rest.
 */
#include "app/games/timer36/timer36_history_repository.h"

#include "app/shell/settings.h"

namespace kavra {

Timer36GHRepository::Timer36GHRepository(BaseApiServices& api, const Settings& settings,
                                         const Timer36Variant& variant)
    : EndpointRepo(api, settings, variant.historyEndpoint) {}

}  // namespace kavra
