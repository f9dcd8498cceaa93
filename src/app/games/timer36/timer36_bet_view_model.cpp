/*
 * Turns a round's bets into one request and its answer into one of three outcomes. The body is
 * posted through the repository that the variant's subclass handed in, and the answer is judged by
 * its "success" field. An acceptance is reported first; the profile fetch, the picture and the
 * spoken message follow.
 */
#include "app/games/timer36/timer36_bet_view_model.h"

#include "app/games/common/round_bets.h"
#include "app/games/timer36/timer36_log.h"
#include "app/games/timer36/timer36_messages.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QPointer>

namespace kavra {

using namespace timer36;

Timer36BetViewModel::Timer36BetViewModel(std::unique_ptr<Timer36BetRepository> repository,
                                         QObject* parent)
    : QObject(parent), repository_(std::move(repository)) {}

Timer36BetViewModel::~Timer36BetViewModel() = default;

Json Timer36BetViewModel::betBody(const QString& userId, int gamesNo, const BetList& bets) {
    return games::roundBetBody(userId, gamesNo, bets);
}

void Timer36BetViewModel::timer36BetApi(const BetList& bets, int gamesNo, AppContext& ctx,
                                        games::OnSubmitted done) {
    // Emitted before the user id is checked, so it marks an attempt, not a result; the result goes
    // to `done` alone.
    emit changed();
    // Copies `done`, because the answer arrives after this call has returned, and tolerates the
    // empty default.
    const auto report = [done](games::SubmitOutcome outcome, const std::optional<QString>& why) {
        if (done) done(outcome, why);
    };
    const std::optional<QString> userId = ctx.states.get<UserViewModel>().getUser();
    if (!userId) {
        // Without a session there is nobody to place the bets for.
        qCDebug(lcTimer36) << "bets not submitted: no stored user id";
        return report(games::SubmitOutcome::Failed, std::nullopt);
    }
    const Json body = betBody(*userId, gamesNo, bets);
    // The answer may come after this object is gone; the guard then ends the callback. The context
    // is captured by reference, so it must outlive a pending request.
    QPointer<Timer36BetViewModel> self(this);
    repository_->post(body, [self, &ctx, report](ApiResult r) {
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcTimer36) << "bet submission failed:" << r.error().toString();
            return report(games::SubmitOutcome::Failed, std::nullopt);
        }
        // Anything but a true "success" counts as a refusal, even when the request itself went
        // through. The server's "message" travels along as the reason.
        if (json::boolean(r.value(), "success") != true) {
            const std::optional<QString> why = json::textForm(r.value(), "message");
            qCDebug(lcTimer36) << "bets refused:" << why.value_or(QString());
            return report(games::SubmitOutcome::Refused, why);
        }
        report(games::SubmitOutcome::Accepted, std::nullopt);
        ctx.states.get<ProfileViewModel>().profileApi(ctx);
        Utils::showImage(QString::fromUtf8(msg::kBetAcceptedImage), ctx);
        ctx.audio.speakMessage(QString::fromUtf8(msg::kBetAccepted));
    });
}

Divi36BetViewModel::Divi36BetViewModel(AppContext& ctx, QObject* parent)
    : Timer36BetViewModel(std::make_unique<Divi36BetRepository>(ctx.api, ctx.settings), parent) {}

Zevar36BetViewModel::Zevar36BetViewModel(AppContext& ctx, QObject* parent)
    : Timer36BetViewModel(std::make_unique<Zevar36BetRepository>(ctx.api, ctx.settings), parent) {}

}  // namespace kavra
