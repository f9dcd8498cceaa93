/*
 * Hands the logout to the session scope, marked as the player's own.
 */
#include "app/session/logout.h"

#include "app/shell/app_context.h"
#include "app/shell/session_scope.h"

namespace kavra {

void Logout::run(AppContext& ctx) {
    ctx.session.end(ctx, SessionEnd::Logout);
}

}  // namespace kavra
