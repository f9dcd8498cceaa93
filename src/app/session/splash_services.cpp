#include "app/session/splash_services.h"

#include "app/session/session_log.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"

#include <QPointer>

namespace kavra {

SplashServices::SplashServices(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), repository_(ctx.api, ctx.settings) {}

std::optional<QString> SplashServices::getUserData() {
    return ctx_.states.get<UserViewModel>().getUser();
}

void SplashServices::checkAuthentication(AppContext& ctx) {
    const std::optional<QString> userId = getUserData();
    if (!userId || userId->isEmpty()) {
        ctx.timers.after(kWaitMs, this, [this] { routeTo(QStringLiteral("/login")); });
        return;
    }
    requestProfile(*userId, 0);
}

void SplashServices::requestProfile(const QString& userId, int attempt) {
    QPointer<SplashServices> self(this);
    repository_.profileApi(userId, [self, userId, attempt](ProfileRepository::Result r) {
        if (!self) return;
        if (r.ok() && r.model->data) {
            const bool active = r.model->status() == 1.0;
            // The wait starts when the answer arrives, so it comes on top of the request's own
            // duration.
            self->ctx_.timers.after(kWaitMs, self, [s = self.data(), active] {
                s->routeTo(active ? QStringLiteral("/dashboard") : QStringLiteral("/login"));
            });
            return;
        }
        qCInfo(lcSession) << "start-up profile request brought no profile, attempt" << attempt + 1
                          << (r.ok() ? QStringLiteral("(no data)") : r.failure->toString());
        // Attempts count from 0: with kRetries at 2, requests 0, 1 and 2 are made, and the third
        // failure routes at once without another wait.
        if (attempt >= kRetries) {
            // Never leave the player on a splash without controls; the stored session stays,
            // so the next start tries again.
            self->routeTo(QStringLiteral("/login"));
            return;
        }
        self->ctx_.timers.after(kRetryDelayMs, self, [s = self.data(), userId, attempt] {
            s->requestProfile(userId, attempt + 1);
        });
    });
}

void SplashServices::routeTo(const QString& route) {
    ctx_.navigator.pushNamedAndRemoveUntil(route);
}

}  // namespace kavra
