/*
 * Fetches the player's bet history and keeps it as one response state for its owner to read. A
 * request first sets the state to loading, then to completed or error once the repository calls
 * back, and changed() follows each step. The two subclasses differ only in the repository they
 * pass in.
 */
#include "app/games/timer36/timer36_history_view_model.h"

#include "app/games/timer36/timer36_log.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QPointer>

namespace kavra {

Timer36GHViewModel::Timer36GHViewModel(AppContext& ctx,
                                       std::unique_ptr<Timer36GHRepository> repository,
                                       QObject* parent)
    : QObject(parent), ctx_(ctx), repository_(std::move(repository)) {}

Timer36GHViewModel::~Timer36GHViewModel() = default;

void Timer36GHViewModel::setResponse(ApiResponse<Timer36GHModel> response) {
    response_ = std::move(response);
    emit changed();
}

void Timer36GHViewModel::timer36GHApi() {
    // Loading is published before the user id is checked, so a repeated request replaces the old
    // error or record at once.
    setResponse(ApiResponse<Timer36GHModel>::loading());
    const std::optional<QString> userId = ctx_.states.get<UserViewModel>().getUser();
    if (!userId) {
        setResponse(ApiResponse<Timer36GHModel>::error(
            ApiFailure::other(QStringLiteral("no stored user id")).toString()));
        return;
    }
    // The panel that owns this object may close before the answer comes.
    QPointer<Timer36GHViewModel> self(this);
    repository_->getFor(*userId, [self](Timer36GHRepository::Result r) {
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcTimer36) << "history failed:" << r.failure->toString();
            self->setResponse(ApiResponse<Timer36GHModel>::error(r.failure->toString()));
            return;
        }
        // The model is read only here, after the failure branch has returned, and is moved because
        // the reply is not used again.
        self->setResponse(ApiResponse<Timer36GHModel>::completed(std::move(*r.model)));
    });
}

Divi36GHViewModel::Divi36GHViewModel(AppContext& ctx, QObject* parent)
    : Timer36GHViewModel(ctx, std::make_unique<Divi36GHRepository>(ctx.api, ctx.settings), parent) {
}

Zevar36GHViewModel::Zevar36GHViewModel(AppContext& ctx, QObject* parent)
    : Timer36GHViewModel(ctx, std::make_unique<Zevar36GHRepository>(ctx.api, ctx.settings),
                         parent) {}

}  // namespace kavra
