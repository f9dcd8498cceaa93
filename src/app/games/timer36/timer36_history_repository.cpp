/*
 * Builds the bet-history address from a user id, sends one GET and hands the decoded record or the
 * failure to the caller's callback. The two subclasses only choose the variant, and with it the
 * path.
 */
#include "app/games/timer36/timer36_history_repository.h"

#include "app/games/timer36/timer36_variant.h"
#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

// The path is copied out of the variant, but api and settings are kept by reference and must
// outlive the repository.
Timer36GHRepository::Timer36GHRepository(BaseApiServices& api, const Settings& settings,
                                         const Timer36Variant& variant)
    : api_(api), settings_(settings), path_(variant.historyPath) {}

void Timer36GHRepository::history(const QString& userId, Callback done) {
    const QString url = settings_.userEndpoint(path_, userId);
    api_.getGetApiResponse(
        url, decodeInto<Timer36GHModel>(std::move(done), "history answer is not an object"));
}

Divi36GHRepository::Divi36GHRepository(BaseApiServices& api, const Settings& settings)
    : Timer36GHRepository(api, settings, Timer36Variant::divi36()) {}

Zevar36GHRepository::Zevar36GHRepository(BaseApiServices& api, const Settings& settings)
    : Timer36GHRepository(api, settings, Timer36Variant::zevar36()) {}

}  // namespace kavra
