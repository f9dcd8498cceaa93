#include "app/games/timer36/timer36_bet_view_model.h"

#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_log.h"
#include "app/games/timer36/timer36_messages.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/typed_registry.h"

#include <QPointer>

namespace kavra {

using namespace timer36;

Timer36BetViewModel::Timer36BetViewModel(std::unique_ptr<Timer36BetRepository> repository,
                                         QObject* parent)
    : QObject(parent), repository_(std::move(repository)) {}

Timer36BetViewModel::~Timer36BetViewModel() = default;

Json Timer36BetViewModel::betBody(const QString& userId, int gamesNo, const BetList& bets) {
    Json body = Json::object();
    body["user_id"] = userId.toStdString();
    body["games_no"] = std::to_string(gamesNo);
    body["bets"] = toJson(bets);
    return body;
}

void Timer36BetViewModel::timer36BetApi(const BetList& bets, int gamesNo, AppContext& ctx) {
    emit changed();
    const std::optional<QString> userId = ctx.states.get<UserViewModel>().getUser();
    if (!userId) {
        // Without a session there is nobody to place the bets for.
        qCDebug(lcTimer36) << "bets not submitted: no stored user id";
        return;
    }
    // What the server accepts is what was sent now, whatever happens to the table meanwhile.
    const Json body = betBody(*userId, gamesNo, bets);
    QPointer<Timer36BetViewModel> self(this);
    repository_->submit(body, [self, &ctx, submitted = bets](ApiResult r) mutable {
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcTimer36) << "bet submission failed:" << r.error().toString();
            return;
        }
        if (json::boolean(r.value(), "success") != true) {
            qCDebug(lcTimer36) << "bets refused:"
                               << json::textForm(r.value(), "message").value_or(QString());
            return;
        }
        self->accepted(std::move(submitted), ctx);
    });
}

void Timer36BetViewModel::accepted(BetList submitted, AppContext& ctx) {
    Timer36Controller& c = controller(ctx);
    c.isManualBetCon(true);
    ctx.states.get<ProfileViewModel>().profileApi(ctx);
    c.setLastBets(std::move(submitted));
    Utils::showImage(QString::fromUtf8(msg::kBetAcceptedImage), ctx);
    ctx.audio.speakMessage(QString::fromUtf8(msg::kBetAccepted));
}

Divi36BetViewModel::Divi36BetViewModel(AppContext& ctx, QObject* parent)
    : Timer36BetViewModel(std::make_unique<Divi36BetRepository>(ctx.api, ctx.settings), parent) {}

Timer36Controller& Divi36BetViewModel::controller(AppContext& ctx) {
    return ctx.states.get<Divi36Controller>();
}

Zevar36BetViewModel::Zevar36BetViewModel(AppContext& ctx, QObject* parent)
    : Timer36BetViewModel(std::make_unique<Zevar36BetRepository>(ctx.api, ctx.settings), parent) {}

Timer36Controller& Zevar36BetViewModel::controller(AppContext& ctx) {
    return ctx.states.get<Zevar36Controller>();
}

}  // namespace kavra
