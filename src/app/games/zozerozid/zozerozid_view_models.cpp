/*
 * Four request objects for one game table: they send a round's bets, take a win into the wallet,
 * fetch the last result and load the bet history. Each request first needs a stored user id and,
 * without one, ends at once without reaching the repository. Answers come back in callbacks that
 * hold a QPointer to the object, so an answer arriving after its destruction is dropped. An
 * accepted bet or take asks the shared profile for fresh data before the caller hears of it. The
 * last result works in two steps: the answer becomes a RoundResult, and the stored results and win
 * change only when its announce closure is run.
 */
#include "app/games/zozerozid/zozerozid_view_models.h"

#include "app/games/zozerozid/zozerozid_log.h"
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

namespace {

// Folds an empty id into "no user", so callers have a single case to test before they dereference
// it.
std::optional<QString> storedUser(AppContext& ctx) {
    std::optional<QString> id = ctx.states.get<UserViewModel>().getUser();
    if (id && id->isEmpty()) return std::nullopt;
    return id;
}

}  // namespace

// --- bets --------------------------------------------------------------------------------------

AddBetViewModel::AddBetViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), repository_(ctx.api, ctx.settings) {}

// A missing user is reported before this returns, so the caller must be ready for its callback to
// run inside the call. Otherwise the answer decides the outcome.
void AddBetViewModel::addBetApi(const games::BetList& bets, AppContext& ctx,
                                games::OnSubmitted done) {
    // Holds its own copy of the callback, because the answer's closure uses it after this call has
    // returned. An empty callback is allowed.
    const auto report = [done](games::SubmitOutcome outcome, const std::optional<QString>& why) {
        if (done) done(outcome, why);
    };
    const std::optional<QString> userId = storedUser(ctx);
    if (!userId) {
        qCDebug(lcZoz) << "bets not sent: no stored user id";
        return report(games::SubmitOutcome::Failed, std::nullopt);
    }
    // Counts requests handed to the repository, whatever their answer; a list stopped by a missing
    // user does not count.
    ++sent_;
    QPointer<AddBetViewModel> self(this);
    repository_.addBetApi(*userId, bets, [self, &ctx, report](ApiResult r) {
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcZoz) << "bets failed:" << r.error().toString();
            return report(games::SubmitOutcome::Failed, std::nullopt);
        }
        // Transport errors have already left above without text, so only an answer the server
        // really gave can count as refused and pass its message on.
        const ZozPlainAnswer answer = ZozPlainAnswer::fromJson(r.value());
        if (!answer.isOk()) return report(games::SubmitOutcome::Refused, answer.message);
        ctx.states.get<ProfileViewModel>().profileApi(ctx);
        report(games::SubmitOutcome::Accepted, answer.message);
        // Speaks the fixed phrase, not the server's text; the message only decides whether
        // anything is spoken. An accepted list without one stays silent.
        if (answer.message) ctx.audio.speakMessage(QString::fromLatin1(kAcceptedSpeech));
    });
}

// --- take --------------------------------------------------------------------------------------

TakeAmountViewModal::TakeAmountViewModal(AppContext& ctx, QObject* parent)
    : QObject(parent), repository_(ctx.api, ctx.settings) {}

// Both callbacks may be empty. Without a stored user the refusal runs before this returns, and no
// request is made.
void TakeAmountViewModal::takeAmountApi(qint64 amount, AppContext& ctx, OnTaken onTaken,
                                        OnTaken onRefused) {
    const std::optional<QString> userId = storedUser(ctx);
    if (!userId) {
        qCDebug(lcZoz) << "take not sent: no stored user id";
        if (onRefused) onRefused(std::nullopt);
        return;
    }
    QPointer<TakeAmountViewModal> self(this);
    repository_.takeAmountApi(*userId, amount,
                              [self, amount, &ctx, onTaken = std::move(onTaken),
                               onRefused = std::move(onRefused)](ApiResult r) {
                                  if (!self) return;
                                  // Nothing was owed, so whatever the server says changes nothing
                                  // (but the request is over).
                                  if (amount <= 0) {
                                      if (onRefused) onRefused(std::nullopt);
                                      return;
                                  }
                                  if (!r.ok()) {
                                      qCDebug(lcZoz) << "take failed:" << r.error().toString();
                                      if (onRefused) onRefused(std::nullopt);
                                      return;
                                  }
                                  // Reached only with a positive amount and a delivered answer.
                                  // For example, an amount of 0 answered with success has already
                                  // ended as a refusal without a message, with no profile refresh
                                  // and no speech.
                                  const ZozPlainAnswer answer = ZozPlainAnswer::fromJson(r.value());
                                  if (!answer.isOk()) {
                                      if (onRefused) onRefused(answer.message);
                                      return;
                                  }
                                  ctx.states.get<ProfileViewModel>().profileApi(ctx);
                                  if (onTaken) onTaken(answer.message);
                                  if (answer.message)
                                      ctx.audio.speakMessage(QString::fromLatin1(kTakenSpeech));
                              });
}

// --- last result -------------------------------------------------------------------------------

FunLastResultViewModel::FunLastResultViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), repository_(ctx.api, ctx.settings) {}

// Writes the fields directly instead of through the setters, so listeners get one signal and never
// see a half-cleared state.
void FunLastResultViewModel::resetSession() {
    results_.clear();
    winAmount_ = 0;
    winNumber_.reset();
    showResult_ = false;
    emit changed();
}

// Like the setters below, signals even when the value is unchanged.
void FunLastResultViewModel::setResultData(std::vector<Data> data) {
    results_ = std::move(data);
    emit changed();
}

void FunLastResultViewModel::setWinAmount(qint64 amount) {
    winAmount_ = amount;
    emit changed();
}

void FunLastResultViewModel::setWinNumber(std::optional<qint64> number) {
    winNumber_ = number;
    emit changed();
}

void FunLastResultViewModel::setShowResult(bool show) {
    showResult_ = show;
    emit changed();
}

// The callback gets an empty result for a missing user, a failed request, a refused answer or one
// without data, so the caller cannot tell these apart from the result alone.
void FunLastResultViewModel::funLastResultApi(bool speak, AppContext& ctx, games::OnResult done) {
    const std::optional<QString> userId = storedUser(ctx);
    if (!userId) {
        qCDebug(lcZoz) << "last result not requested: no stored user id";
        if (done) done(std::nullopt);
        return;
    }
    QPointer<FunLastResultViewModel> self(this);
    repository_.funLastResultApi(
        *userId, [self, speak, &ctx, done = std::move(done)](FunLastResultRepository::Result r) {
            if (!self) return;
            std::optional<games::RoundResult> result;
            if (r.ok())
                result = self->apply(*r.model, speak, ctx);
            else
                qCDebug(lcZoz) << "last result failed:" << r.failure->toString();
            if (done) done(std::move(result));
        });
}

// Turns an answer into a round result without touching the stored results or win. A refusal is
// also shown to the player as a notice, with the word "null" in place of a missing message.
std::optional<games::RoundResult> FunLastResultViewModel::apply(const FunLastResultModel& model,
                                                                bool speak, AppContext& ctx) {
    if (!model.isOk()) {
        DarkUtils::show(model.message.value_or(QStringLiteral("null")), ctx);
        return std::nullopt;
    }
    if (!model.data || model.data->empty()) {
        qCDebug(lcZoz) << "last result without data dropped";
        return std::nullopt;
    }
    // Fields the answer cannot fill keep their defaults. The next game is one past the reported
    // one, so 41 gives 42; the bound leaves out the largest int because adding one to it would
    // overflow.
    games::RoundResult result;
    // The table sends no game number, but a round's settling is read from it.
    if (const std::optional<qint64> games = model.data->front().gamesNo;
        games && *games >= 0 && *games < std::numeric_limits<int>::max())
        result.nextGame = static_cast<int>(*games + 1);
    if (const std::optional<qint64> index = model.data->front().index)
        result.position = static_cast<int>(*index);
    else
        qCDebug(lcZoz) << "last result without a sector index: the wheel is not stopped";
    QPointer<FunLastResultViewModel> self(this);
    // The closure runs later, when the caller chooses, so it owns a copy of the model; the
    // reference passed in ends with the answer's callback. The context is handed over at that
    // time.
    result.announce = [self, model, speak](AppContext& c) {
        if (self) self->announce(model, speak, c);
    };
    return result;
}

// Needs a model with at least one entry; apply returns before building the closure when the list
// is missing or empty.
void FunLastResultViewModel::announce(const FunLastResultModel& model, bool speak,
                                      AppContext& ctx) {
    const Data& first = model.data->front();
    if (speak) {
        const QString number =
            first.number ? QString::number(*first.number) : QStringLiteral("null");
        ctx.audio.speakMessage(QStringLiteral("Win Number is ") + number);
    }
    // Each setter signals on its own, so listeners run between these steps. The show flag comes
    // last so that the amount and number are in place when it rises. A win of 0 does not lower a
    // flag already set; that takes setShowResult(false) or resetSession.
    setResultData(*model.data);
    setWinAmount(model.lastWinAmount.value_or(0));
    setWinNumber(model.winNumber.value_or(0));
    if (model.lastWinAmount.value_or(0) > 0) setShowResult(true);
}

// --- history -----------------------------------------------------------------------------------

FunBetHistoryViewModel::FunBetHistoryViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), repository_(ctx.api, ctx.settings) {}

void FunBetHistoryViewModel::setResponse(ApiResponse<FunBetHistoryModel> r) {
    response_ = std::move(r);
    emit changed();
}

// Listeners see the loading state first, even when a missing user turns it into an error within
// the same call. Each call starts over from loading, dropping the response held before.
void FunBetHistoryViewModel::funBetHistoryApi() {
    setResponse(ApiResponse<FunBetHistoryModel>::loading());
    const std::optional<QString> userId = storedUser(ctx_);
    if (!userId) {
        setResponse(ApiResponse<FunBetHistoryModel>::error(QString::fromLatin1(kNoUser)));
        return;
    }
    // The dialog that owns this object may close before the answer comes.
    QPointer<FunBetHistoryViewModel> self(this);
    repository_.funBetHistoryApi(*userId, [self](FunBetHistoryRepo::Result r) {
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcZoz) << "history failed:" << r.failure->toString();
            self->setResponse(ApiResponse<FunBetHistoryModel>::error(r.failure->toString()));
            return;
        }
        if (!r.model->isOk()) {
            self->setResponse(ApiResponse<FunBetHistoryModel>::error(
                r.model->message.value_or(QStringLiteral("null"))));
            return;
        }
        // The result was passed by value, so its model can be moved out instead of copying the
        // history.
        self->setResponse(ApiResponse<FunBetHistoryModel>::completed(std::move(*r.model)));
    });
}

}  // namespace kavra
