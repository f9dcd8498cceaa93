/*
 * Turns a last-results answer into the round result a caller's callback receives, and holds the
 * result list and win for display. timer36LastResultApi() asks the repository, apply() checks the
 * answer, and usableLast() decides whether its last entry can be used. A request outside the
 * result stores the list at once. A request at the result hands back an announce function instead,
 * and the list and win change only when the caller runs it.
 */
#include "app/games/timer36/timer36_last_result_view_model.h"

#include "app/games/timer36/timer36_log.h"
#include "app/games/timer36/timer36_messages.h"
#include "app/games/timer36/timer36_variant.h"
#include "app/games/timer36/timer36_wheel.h"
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
#include <limits>

namespace kavra {

using namespace timer36;

Timer36LastResultViewModel::Timer36LastResultViewModel(
    std::unique_ptr<Timer36LastResultRepo> repository, QObject* parent)
    : QObject(parent), repository_(std::move(repository)) {}

Timer36LastResultViewModel::~Timer36LastResultViewModel() = default;

// A string is returned bare because a JSON dump would put quotes round it: "250" sent as text and
// 250 sent as a number both show as 250.
QString Timer36LastResultViewModel::winAmountText() const {
    if (!winAmount_ || winAmount_->is_null()) return QStringLiteral("0");
    if (winAmount_->is_string()) return QString::fromStdString(winAmount_->get<std::string>());
    return json::dumpCompact(*winAmount_);
}

// Both values are cleared before the single signal, so a listener never sees the old win beside an
// empty list.
void Timer36LastResultViewModel::resetSession() {
    resultData_.clear();
    winAmount_.reset();
    emit changed();
}

void Timer36LastResultViewModel::setResultData(std::vector<Data> data) {
    resultData_ = std::move(data);
    emit changed();
}

void Timer36LastResultViewModel::setWinAmount(std::optional<Json> amount) {
    winAmount_ = std::move(amount);
    emit changed();
}

// The index must pass isWheelIndex() because announce() uses it to index the wheel table. A game
// number of 2147483646 passes, since one more still fits an int, while 2147483647 is refused.
std::optional<Timer36LastResultViewModel::Data> Timer36LastResultViewModel::usableLast(
    const Timer36LastResultModel& record) {
    // An absent list and an empty one both end here, before back(), which needs at least one
    // element.
    if (!record.data || record.data->empty()) return std::nullopt;
    const Data& last = record.data->back();
    if (!last.index || !isWheelIndex(*last.index)) return std::nullopt;
    // The next game's number must fit the game counter.
    if (!last.gamesNo || *last.gamesNo < 0 || *last.gamesNo >= std::numeric_limits<int>::max())
        return std::nullopt;
    return last;
}

// The callback gets no value when no user id is stored, the call fails or the answer is unusable,
// so a waiting caller can go on. It is not run if this object is gone when the answer comes.
void Timer36LastResultViewModel::timer36LastResultApi(bool atResult, AppContext& ctx,
                                                      games::OnResult done) {
    const std::optional<QString> userId = ctx.states.get<UserViewModel>().getUser();
    if (!userId) {
        qCDebug(lcTimer36) << "last results not requested: no stored user id";
        if (done) done(std::nullopt);
        return;
    }
    // The context is held by reference until the answer comes, so it must outlive the request.
    QPointer<Timer36LastResultViewModel> self(this);
    repository_->timer36LastResultApi(
        *userId, [self, atResult, &ctx, done = std::move(done)](Timer36LastResultRepo::Result r) {
            if (!self) return;
            std::optional<games::RoundResult> result;
            if (r.ok())
                result = self->apply(*r.model, atResult, ctx);
            else
                qCDebug(lcTimer36) << "last results failed:" << r.failure->toString();
            if (done) done(std::move(result));
        });
}

std::optional<games::RoundResult> Timer36LastResultViewModel::apply(
    const Timer36LastResultModel& record, bool atResult, AppContext& ctx) {
    // A refusal gives no result and leaves the stored list and win as they were.
    if (!record.isSuccess()) {
        if (record.message)
            Utils::show(*record.message, ctx);
        else
            qCDebug(lcTimer36) << "last results refused without a message";
        return std::nullopt;
    }
    const std::optional<Data> last = usableLast(record);
    if (!last) {
        // An empty list, or a last entry without a usable game number or wheel position,
        // cannot drive the wheels or the game number: nothing changes.
        qCDebug(lcTimer36) << "last results without a usable last entry";
        return std::nullopt;
    }
    // Game 41 with index 7 gives next game 42 and position 7. The casts rely on the checks in
    // usableLast().
    games::RoundResult result;
    result.nextGame = static_cast<int>(*last->gamesNo) + 1;
    result.position = static_cast<int>(*last->index);
    if (!atResult) {
        setResultData(*record.data);
        return result;
    }
    // The record and its last entry are copied into the function, because it may run after the
    // reply they came from is gone.
    QPointer<Timer36LastResultViewModel> self(this);
    result.announce = [self, record, last = *last](AppContext& c) {
        if (self) self->announce(record, last, c);
    };
    return result;
}

void Timer36LastResultViewModel::announce(const Timer36LastResultModel& record, const Data& last,
                                          AppContext& ctx) {
    const int index = static_cast<int>(*last.index);
    // The number as the server reported it; when that is missing or not on the wheel, the
    // pocket at the reported position.
    const WheelTable& wheel = timer36::wheelNumbers();
    // The range is tested before the cast, so that a number too large for an int, such as
    // 4294967301, cannot be cut down to 5 and pass as a pocket.
    const std::optional<int> numberIndex = last.number && *last.number >= 0 && *last.number <= 36
                                               ? wheelIndexOf(static_cast<int>(*last.number), wheel)
                                               : std::nullopt;
    // If the server reports number 17, the pocket holding 17 is spoken even when the index points
    // elsewhere.
    const WheelEntry& pocket = wheel[numberIndex.value_or(index)];
    ctx.audio.speakMessage(QString::fromUtf8(msg::kWinNumber) + QString::number(pocket.no) +
                           QLatin1Char(' ') + pocket.co);
    setResultData(*record.data);
    // An answer without "last_win_amount" clears the previous win, so winAmountText() then gives
    // "0".
    setWinAmount(record.lastWinAmount);
}

Divi36LastResultViewModel::Divi36LastResultViewModel(AppContext& ctx, QObject* parent)
    : Timer36LastResultViewModel(
          std::make_unique<Timer36LastResultRepo>(ctx.api, ctx.settings, Timer36Variant::divi36()),
          parent) {}

Zevar36LastResultViewModel::Zevar36LastResultViewModel(AppContext& ctx, QObject* parent)
    : Timer36LastResultViewModel(std::make_unique<Zevar36LastResultRepo>(ctx.api, ctx.settings),
                                 parent) {}

}  // namespace kavra
