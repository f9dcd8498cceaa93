#include "app/games/timer36/timer36_last_result_repo.h"

#include "app/games/timer36/timer36_variant.h"
#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

#include <QUrl>

namespace kavra {

Timer36LastResultRepo::Timer36LastResultRepo(BaseApiServices& api, const Settings& settings,
                                             const Timer36Variant& variant)
    : api_(api), settings_(settings), path_(variant.lastResultPath) {}

void Timer36LastResultRepo::timer36LastResultApi(const QString& userId, Callback done) {
    const QString url =
        settings_.endpoint(path_ + QString::fromLatin1(QUrl::toPercentEncoding(userId)));
    api_.getGetApiResponse(url, [done = std::move(done)](ApiResult r) {
        if (!r.ok()) return done({std::nullopt, r.error()});
        auto record = Timer36LastResultModel::fromJson(r.value());
        if (!record)
            return done({std::nullopt, ApiFailure::format(QStringLiteral(
                                           "last-results answer is not an object"))});
        done({std::move(record), std::nullopt});
    });
}

Zevar36LastResultRepo::Zevar36LastResultRepo(BaseApiServices& api, const Settings& settings)
    : Timer36LastResultRepo(api, settings, Timer36Variant::zevar36()) {}

}  // namespace kavra
