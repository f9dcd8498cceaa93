#pragma once

#include "app/net/endpoint.h"
#include "app/session/profile_model.h"

#include <optional>

namespace kavra {

// GET profile/<user id>; a body that is not a JSON object is a format failure.
inline constexpr auto kProfileEndpoint =
    userGetEndpoint<ProfileModel>("profile/", "profile answer is not an object");

// The profile request.
class ProfileRepository : EndpointCalls {
public:
    using Result = ModelResult<ProfileModel>;
    using Callback = std::function<void(Result)>;
    using EndpointCalls::EndpointCalls;

    // Without a user id the call fails at once, before any request is sent (`done` runs before
    // this returns); otherwise `done` runs later with the decoded profile or the failure.
    void profileApi(const std::optional<QString>& userId, Callback done) const;
};

}  // namespace kavra
