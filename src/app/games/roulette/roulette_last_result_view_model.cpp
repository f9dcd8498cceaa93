/*
 * Fetches the latest roulette results and turns the newest one into a round result for the caller.
 * The answer passes through apply(), which checks it and either takes the list at once or attaches
 * an announce step for the caller to run later. That step speaks the number, then updates the list
 * and the win and emits changed(), so listeners read the new values.
 */
#include "app/games/roulette/roulette_last_result_view_model.h"

#include "app/games/roulette/roulette_log.h"
#include "app/games/roulette/roulette_tables.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/notices.h"
#include "app/shell/session_scope.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"

#include <QPointer>
#include <climits>
#include <limits>

namespace kavra {

RouletteLastResultViewModel::RouletteLastResultViewModel(AppContext& ctx, roulette::Timing timing,
                                                         QObject* parent)
    : QObject(parent), timing_(timing), repository_(ctx.api, ctx.settings) {}

QString RouletteLastResultViewModel::winnerText() const {
    return QLatin1Char(' ') + textOf(lastWinAmount_, QStringLiteral("0"));
}

void RouletteLastResultViewModel::rouletteLastResultApi(int flag, AppContext& ctx,
                                                        games::OnResult done) {
    const QString userId =
        ctx.states.get<UserViewModel>().getUser().value_or(QStringLiteral("null"));
    QPointer<RouletteLastResultViewModel> self(this);
    repository_.rouletteLastResulApi(
        userId, [self, flag, &ctx, done = std::move(done)](RouletteLastResultRepo::Result r) {
            if (!self) return;
            std::optional<games::RoundResult> result;
            if (r.ok())
                result = self->apply(*r.model, flag, ctx);
            else
                qCDebug(lcRoulette) << "last results failed:" << r.failure->toString();
            // A failed call answers the caller too, with an empty result.
            if (done) done(std::move(result));
        });
}

std::optional<int> RouletteLastResultViewModel::nextGame(const Data& latest) {
    // A missing number counts as 0, so the next game is 1; 41 gives 42. A text such as "41" is
    // malformed and gives nothing, and so does 2147483647, since adding 1 would overflow an int.
    const std::optional<qint64> games = StrictInt::of(latest.gamesNo).orIfAbsent(0);
    // The next game's number must fit the game counter.
    if (!games || *games < 0 || *games >= std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*games + 1);
}

std::optional<games::RoundResult> RouletteLastResultViewModel::apply(
    const RouletteLastResultModel& record, int flag, AppContext& ctx) {
    if (!record.isSuccess()) {
        Utils::show(record.messageText(), ctx);
        return std::nullopt;
    }
    if (!record.data || record.data->empty()) return std::nullopt;
    const Data& latest = record.data->back();
    const std::optional<qint64> index = StrictInt::of(latest.index).orIfAbsent(0);
    const std::optional<int> games = nextGame(latest);
    // The position is checked before it is narrowed to int, which would otherwise change an
    // oversized value unnoticed; a missing one has already become 0.
    if (!games || !index || *index < INT_MIN || *index > INT_MAX) {
        qCDebug(lcRoulette) << "latest result without a usable game number or position";
        return std::nullopt;
    }
    games::RoundResult result;
    result.nextGame = games;
    result.position = static_cast<int>(*index);
    if (flag == 0) {
        // Only the list is taken here; the last win keeps its earlier value.
        lastResults_ = *record.data;
        emit changed();
        return result;
    }
    QPointer<RouletteLastResultViewModel> self(this);
    // The step holds its own copy of the record, because it may run after the answer is gone; once
    // this object is deleted it does nothing.
    result.announce = [self, record](AppContext& c) {
        if (self) self->announce(record, c);
    };
    return result;
}

void RouletteLastResultViewModel::resetSession() {
    lastResults_.clear();
    lastWinAmount_.reset();
    emit changed();
}

void RouletteLastResultViewModel::announce(const RouletteLastResultModel& record, AppContext& ctx) {
    // apply() hands out this step only after finding the list non-empty, so back() has an entry.
    const Data& latest = record.data->back();
    const QString number = latest.numberText();
    ctx.audio.speakMessage(QString::fromUtf8(roulette::msg::kWinNumber) + number +
                           QLatin1Char(' ') + roulette::colourWordOf(number));
    lastResults_ = *record.data;
    lastWinAmount_ = record.lastWinAmount;
    emit changed();
}

}  // namespace kavra
