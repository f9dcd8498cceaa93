#include "app/games/timer36/timer36_history_repository.h"

#include "app/games/timer36/timer36_variant.h"
#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

#include <QUrl>

namespace kavra {

Timer36GHRepository::Timer36GHRepository(BaseApiServices& api, const Settings& settings,
                                         const Timer36Variant& variant)
    : api_(api), settings_(settings), path_(variant.historyPath) {}

void Timer36GHRepository::history(const QString& userId, Callback done) {
    const QString url =
        settings_.endpoint(path_ + QString::fromLatin1(QUrl::toPercentEncoding(userId)));
    api_.getGetApiResponse(url, [done = std::move(done)](ApiResult r) {
        if (!r.ok()) return done({std::nullopt, r.error()});
        auto record = Timer36GHModel::fromJson(r.value());
        if (!record)
            return done({std::nullopt,
                         ApiFailure::format(QStringLiteral("history answer is not an object"))});
        done({std::move(record), std::nullopt});
    });
}

Divi36GHRepository::Divi36GHRepository(BaseApiServices& api, const Settings& settings)
    : Timer36GHRepository(api, settings, Timer36Variant::divi36()) {}

Zevar36GHRepository::Zevar36GHRepository(BaseApiServices& api, const Settings& settings)
    : Timer36GHRepository(api, settings, Timer36Variant::zevar36()) {}

}  // namespace kavra
