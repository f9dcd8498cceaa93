// Sign-in: the splash, the login screen and the player's session state.
#include "app/session/auth_view_model.h"
#include "app/session/login_screen.h"
#include "app/session/profile_view_model.h"
#include "app/session/splash_screen.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/features.h"
#include "app/shell/typed_registry.h"

namespace kavra {
namespace {

const bool registered = Features::add({
    QStringLiteral("session"),
    0,
    [](StateRegistry& states, AppContext& ctx) {
        states.registerFactory<UserViewModel>(
            [&ctx] { return std::make_unique<UserViewModel>(ctx.preferences); });
        states.registerFactory<AuthViewModel>(
            [&ctx] { return std::make_unique<AuthViewModel>(ctx); });
        states.registerFactory<ProfileViewModel>(
            [&ctx] { return std::make_unique<ProfileViewModel>(ctx); });
    },
    {
        {QStringLiteral("/"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new SplashScreen(ctx); }},
        {QStringLiteral("/login"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new LoginScreen(ctx); }},
    },
    // The stored user id goes; the device id stays until the next login overwrites it. The
    // device check's live connection belonged to the player and closes with the session.
    [](AppContext& ctx) {
        ctx.states.get<UserViewModel>().removeUser();
        if (auto* auth = ctx.states.find<AuthViewModel>()) auth->disconnect();
        if (auto* profile = ctx.states.find<ProfileViewModel>()) profile->resetSession();
    },
});

}  // namespace
}  // namespace kavra
