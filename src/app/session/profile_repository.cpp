/*
 * Requests the profile under the given user id and has the answer decoded into a ProfileModel; a
 * missing id is reported as a failure on the spot.
 */
#include "app/session/profile_repository.h"

#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

void ProfileRepository::profileApi(const std::optional<QString>& userId, Callback done) {
    if (!userId) {
        done({std::nullopt, ApiFailure::other(QStringLiteral("no stored user id"))});
        return;
    }
    api_.getGetApiResponse(
        settings_.userEndpoint(QStringLiteral("profile/"), *userId),
        decodeInto<ProfileModel>(std::move(done), "profile answer is not an object"));
}

}  // namespace kavra
