/*
 * Requests the last results for a user id with one GET and passes the decoded record or the
 * failure to the callback. The variant given at construction fixes the path, which is copied; api
 * and settings stay references and must outlive the repository.
 */
#include "app/games/timer36/timer36_last_result_repo.h"

#include "app/games/timer36/timer36_variant.h"
#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

Timer36LastResultRepo::Timer36LastResultRepo(BaseApiServices& api, const Settings& settings,
                                             const Timer36Variant& variant)
    : api_(api), settings_(settings), path_(variant.lastResultPath) {}

void Timer36LastResultRepo::timer36LastResultApi(const QString& userId, Callback done) {
    const QString url = settings_.userEndpoint(path_, userId);
    api_.getGetApiResponse(url, decodeInto<Timer36LastResultModel>(
                                    std::move(done), "last-results answer is not an object"));
}

Zevar36LastResultRepo::Zevar36LastResultRepo(BaseApiServices& api, const Settings& settings)
    : Timer36LastResultRepo(api, settings, Timer36Variant::zevar36()) {}

}  // namespace kavra
