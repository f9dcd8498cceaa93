#pragma once

#include "app/session/profile_repository.h"

#include <QObject>
#include <optional>

namespace kavra {

struct AppContext;

// Start-up routing: from the stored session and the account's status on the server, to the
// dashboard or to the login screen. The splash screen owns one for its lifetime; its timers
// die with it.
class SplashServices : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 3000;
    // A profile request that fails or brings no data is tried this many more times, this far
    // apart, before the login screen opens (the stored session is kept).
    static constexpr int kRetries = 2;
    static constexpr int kRetryDelayMs = 3000;

    explicit SplashServices(AppContext& ctx, QObject* parent = nullptr);

    // Ends by clearing the screen stack and opening "/dashboard" or "/login".
    void checkAuthentication(AppContext& ctx);
    std::optional<QString> getUserData();

private:
    void requestProfile(const QString& userId, int attempt);
    void routeTo(const QString& route);

    AppContext& ctx_;
    ProfileRepository repository_;
};

}  // namespace kavra
