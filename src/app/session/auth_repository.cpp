/*
 * Posts the login body and narrows the answer: a success whose value is not a JSON object is
 * turned into a format failure, while failures pass on unchanged, so the callback can read members
 * directly.
 */
#include "app/session/auth_repository.h"

#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

void AuthRepository::loginApi(const Json& request, ApiCallback done) {
    api_.getPostApiResponse(settings_.endpoint(QStringLiteral("login")), request,
                            [done = std::move(done)](ApiResult r) {
                                if (r.ok() && !r.value().is_object())
                                    return done(ApiResult::failure(ApiFailure::format(
                                        QStringLiteral("login answer is not an object"))));
                                done(std::move(r));
                            });
}

}  // namespace kavra
