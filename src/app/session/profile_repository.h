#pragma once

#include "app/net/api_result.h"
#include "app/session/profile_model.h"

#include <QString>
#include <functional>
#include <optional>

namespace kavra {

class BaseApiServices;
struct Settings;

// The profile request: GET profile/<user id>.
class ProfileRepository {
public:
    using Result = ModelResult<ProfileModel>;
    using Callback = std::function<void(Result)>;

    ProfileRepository(BaseApiServices& api, const Settings& settings)
        : api_(api), settings_(settings) {}

    // Without a user id the call fails at once, before any request is sent (`done` runs before
    // this returns); otherwise `done` runs later with the decoded profile or the failure. A
    // body that is not a JSON object is a format failure.
    void profileApi(const std::optional<QString>& userId, Callback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

}  // namespace kavra
