/*
 * Fetches the latest results and turns them into signals, in one of two ways chosen by the flag.
 * Flag 0 publishes the newest record at once; any other value first asks the wheel to run out,
 * then waits on a timer before announce speaks the number and publishes. Outside a session reset,
 * the stored results change only at publishing, so the strip does not give a round's number away
 * while the wheel still turns.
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

void RouletteLastResultViewModel::rouletteLastResultApi(int flag, AppContext& ctx) {
    const QString userId =
        ctx.states.get<UserViewModel>().getUser().value_or(QStringLiteral("null"));
    QPointer<RouletteLastResultViewModel> self(this);
    repository_.rouletteLastResulApi(userId, [self, flag, &ctx](RouletteLastResultRepo::Result r) {
        if (!self) return;
        // A failed request is only logged; the results shown so far stay.
        if (!r.ok()) {
            qCDebug(lcRoulette) << "last results failed:" << r.failure->toString();
            return;
        }
        self->apply(*r.model, flag, ctx);
    });
}

// An absent number counts as 0, so the next game is 1. The largest int is refused because adding
// one would overflow: 2147483646 is the last value accepted.
std::optional<int> RouletteLastResultViewModel::nextGame(const Data& latest) {
    const std::optional<qint64> games = StrictInt::of(latest.gamesNo).orIfAbsent(0);
    // The next game's number must fit the game counter.
    if (!games || *games < 0 || *games >= std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*games + 1);
}

void RouletteLastResultViewModel::apply(const RouletteLastResultModel& record, int flag,
                                        AppContext& ctx) {
    if (!record.isSuccess()) {
        Utils::show(record.messageText(), ctx);
        return;
    }
    // Past this line the list has at least one entry, which announce relies on too when it takes
    // the last.
    if (!record.data || record.data->empty()) return;
    const Data& latest = record.data->back();
    const std::optional<qint64> index = StrictInt::of(latest.index).orIfAbsent(0);
    if (flag == 0) {
        const std::optional<int> games = nextGame(latest);
        if (!games || !index || *index < INT_MIN || *index > INT_MAX) {
            qCDebug(lcRoulette) << "latest result without a usable game number or position";
            return;
        }
        // The signal goes out before the list is replaced, so a directly connected listener still
        // sees the old results here.
        emit latestLoaded(*games, static_cast<int>(*index));
        lastResults_ = *record.data;
        emit changed();
        return;
    }
    // The wheel needs only the position to start; the game number is read later, in announce.
    if (!index || *index < INT_MIN || *index > INT_MAX) {
        qCDebug(lcRoulette) << "latest result without a usable position";
        return;
    }
    const int position = static_cast<int>(*index);
    emit runOutRequested(position);
    // Owned by this object, which lives for the whole run: the announcement comes even when
    // the screen has closed meanwhile.
    ctx.timers.after(timing_.announceMs, ctx.session.lifetimeFor(this),
                     [this, record, position, &ctx] { announce(record, position, ctx); });
}

void RouletteLastResultViewModel::resetSession() {
    lastResults_.clear();
    lastWinAmount_.reset();
    emit changed();
}

// The timer's callback holds its own copy of the record, so a later fetch cannot change what is
// announced.
void RouletteLastResultViewModel::announce(const RouletteLastResultModel& record, int position,
                                           AppContext& ctx) {
    const Data& latest = record.data->back();
    const QString number = latest.numberText();
    ctx.audio.speakMessage(QString::fromUtf8(roulette::msg::kWinNumber) + number +
                           QLatin1Char(' ') + roulette::colourWordOf(number));
    // The number has been spoken by now; without a usable game number the signal is not sent, and
    // the strip and the win keep their old values.
    const std::optional<int> games = nextGame(latest);
    if (!games) {
        qCDebug(lcRoulette) << "latest result without a usable game number";
        return;
    }
    emit announced(*games, position);
    lastResults_ = *record.data;
    lastWinAmount_ = record.lastWinAmount;
    emit changed();
    ctx.states.get<ProfileViewModel>().profileApi(ctx);
}

}  // namespace kavra
