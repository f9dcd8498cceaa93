/*
 * Sends a round's bet body to the server; the variant given at construction settles the path, and
 * the subclasses only choose that variant.
 */
#include "app/games/timer36/timer36_bet_repository.h"

#include "app/games/timer36/timer36_variant.h"
#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

// The API and the settings are held by reference and must outlive the repository.
Timer36BetRepository::Timer36BetRepository(BaseApiServices& api, const Settings& settings,
                                           const Timer36Variant& variant)
    : api_(api), settings_(settings), path_(variant.betPath) {}

void Timer36BetRepository::submit(const Json& body, ApiCallback done) {
    // The endpoint is worked out at each call, so it follows the settings as they are then.
    api_.getPostApiResponse(settings_.endpoint(path_), body, std::move(done));
}

Divi36BetRepository::Divi36BetRepository(BaseApiServices& api, const Settings& settings)
    : Timer36BetRepository(api, settings, Timer36Variant::divi36()) {}

Zevar36BetRepository::Zevar36BetRepository(BaseApiServices& api, const Settings& settings)
    : Timer36BetRepository(api, settings, Timer36Variant::zevar36()) {}

}  // namespace kavra
