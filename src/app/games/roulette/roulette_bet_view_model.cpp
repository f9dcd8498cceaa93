#include "app/games/roulette/roulette_bet_view_model.h"

#include "app/games/roulette/roulette_log.h"
#include "app/games/roulette/roulette_tables.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/typed_registry.h"

#include <QPointer>

namespace kavra {

RouletteBetViewModel::RouletteBetViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), repository_(ctx.api, ctx.settings) {}

Json RouletteBetViewModel::betBody(const std::optional<QString>& userId, int gamesNo,
                                   const games::BetList& bets) {
    Json body = Json::object();
    body["user_id"] = userId ? Json(userId->toStdString()) : Json();
    body["games_no"] = std::to_string(gamesNo);
    body["bets"] = games::toJson(bets);
    return body;
}

void RouletteBetViewModel::rouletteBetApi(const games::BetList& bets, int gamesNo, AppContext& ctx,
                                          std::function<void()> onAccepted) {
    const Json body = betBody(ctx.states.get<UserViewModel>().getUser(), gamesNo, bets);
    qCDebug(lcRoulette).noquote() << "bets:" << json::dumpCompact(body);
    QPointer<RouletteBetViewModel> self(this);
    repository_.rouletteBetApi(body, [self, &ctx, onAccepted = std::move(onAccepted)](ApiResult r) {
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcRoulette) << "bet submission failed:" << r.error().toString();
            return;
        }
        if (json::boolean(r.value(), "success") != true) {
            qCDebug(lcRoulette) << "bets refused:"
                                << json::textForm(r.value(), "message").value_or(QString());
            return;
        }
        if (onAccepted) onAccepted();
        ctx.states.get<ProfileViewModel>().profileApi(ctx);
        Utils::showImage(QString::fromUtf8(roulette::msg::kBetAcceptedImage), ctx);
        ctx.audio.speakMessage(QString::fromUtf8(roulette::msg::kBetAccepted));
        emit self->changed();
    });
}

}  // namespace kavra
