/*
 * Sends one round's bets and sorts the answer into accepted, refused or failed. The body is built
 * from the current user, the game number and the bet list and goes out through the repository. The
 * answer comes back in a callback that reports to the caller first and only then, on acceptance,
 * fetches the profile, shows and speaks the notice and emits changed().
 */
#include "app/games/roulette/roulette_bet_view_model.h"

#include "app/games/common/round_bets.h"
#include "app/games/roulette/roulette_log.h"
#include "app/games/roulette/roulette_tables.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QPointer>

namespace kavra {

RouletteBetViewModel::RouletteBetViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), repository_(ctx.api, ctx.settings) {}

Json RouletteBetViewModel::betBody(const std::optional<QString>& userId, int gamesNo,
                                   const games::BetList& bets) {
    return games::roundBetBody(userId, gamesNo, bets);
}

void RouletteBetViewModel::rouletteBetApi(const games::BetList& bets, int gamesNo, AppContext& ctx,
                                          games::OnSubmitted done) {
    const Json body = betBody(ctx.states.get<UserViewModel>().getUser(), gamesNo, bets);
    qCDebug(lcRoulette).noquote() << "bets:" << json::dumpCompact(body);
    // The callback may be empty, as it is by default, so every outcome goes through this test.
    const auto report = [done](games::SubmitOutcome outcome, const std::optional<QString>& why) {
        if (done) done(outcome, why);
    };
    QPointer<RouletteBetViewModel> self(this);
    repository_.rouletteBetApi(body, [self, &ctx, report](ApiResult r) {
        // An answer that comes after this object is gone is dropped, with no report to the caller.
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcRoulette) << "bet submission failed:" << r.error().toString();
            return report(games::SubmitOutcome::Failed, std::nullopt);
        }
        // Only a definite true counts as acceptance; any other answer that arrived is a refusal,
        // passed on with its message if it has one.
        if (json::boolean(r.value(), "success") != true) {
            const std::optional<QString> why = json::textForm(r.value(), "message");
            qCDebug(lcRoulette) << "bets refused:" << why.value_or(QString());
            return report(games::SubmitOutcome::Refused, why);
        }
        report(games::SubmitOutcome::Accepted, std::nullopt);
        ctx.states.get<ProfileViewModel>().profileApi(ctx);
        Utils::showImage(QString::fromUtf8(roulette::msg::kBetAcceptedImage), ctx);
        ctx.audio.speakMessage(QString::fromUtf8(roulette::msg::kBetAccepted));
        emit self->changed();
    });
}

}  // namespace kavra
