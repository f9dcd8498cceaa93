#include "app/session/profile_repository.h"

#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

#include <QUrl>

namespace kavra {

void ProfileRepository::profileApi(const std::optional<QString>& userId, Callback done) {
    if (!userId) {
        done({std::nullopt, ApiFailure::other(QStringLiteral("no stored user id"))});
        return;
    }
    api_.getGetApiResponse(
        settings_.endpoint(QStringLiteral("profile/") +
                           QString::fromLatin1(QUrl::toPercentEncoding(*userId))),
        [done = std::move(done)](ApiResult r) {
            if (!r.ok()) return done({std::nullopt, r.error()});
            auto profile = ProfileModel::fromJson(r.value());
            if (!profile)
                return done({std::nullopt, ApiFailure::format(
                                               QStringLiteral("profile answer is not an object"))});
            done({std::move(profile), std::nullopt});
        });
}

}  // namespace kavra
