/*
 * Fetches the player's bet history and keeps it as one response that is loading, completed or
 * failed. Each state passes through setResponse(), which stores it and signals the listeners.
 */
#include "app/games/roulette/roulette_gh_view_model.h"

#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QPointer>

namespace kavra {

RouletteGHViewModel::RouletteGHViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), repository_(ctx.api, ctx.settings) {}

void RouletteGHViewModel::setResponse(ApiResponse<RouletteGameHistoryModel> response) {
    // Stored before the signal, because listeners read historyResponse() while handling it.
    response_ = std::move(response);
    emit changed();
}

void RouletteGHViewModel::rouletteGHApi() {
    setResponse(ApiResponse<RouletteGameHistoryModel>::loading());
    // Without a user the id goes out as the text "null".
    const QString userId =
        ctx_.states.get<UserViewModel>().getUser().value_or(QStringLiteral("null"));
    QPointer<RouletteGHViewModel> self(this);
    repository_.rouletteGHApi(userId, [self](RouletteGHRepo::Result r) {
        if (!self) return;
        if (r.ok())
            self->setResponse(ApiResponse<RouletteGameHistoryModel>::completed(*r.model));
        else
            self->setResponse(ApiResponse<RouletteGameHistoryModel>::error(r.failure->toString()));
    });
}

}  // namespace kavra
