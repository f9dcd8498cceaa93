#include "app/session/profile_repository.h"

namespace kavra {

void ProfileRepository::profileApi(const std::optional<QString>& userId, Callback done) const {
    if (!userId) {
        done({std::nullopt, ApiFailure::other(QStringLiteral("no stored user id"))});
        return;
    }
    getFor(kProfileEndpoint, *userId, std::move(done));
}

}  // namespace kavra
