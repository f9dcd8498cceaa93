#pragma once

#include "app/net/endpoint.h"

namespace kavra {

// POST login with the user name, password and device id; the answer is a JSON object.
inline constexpr auto kLoginEndpoint = postEndpoint<JsonObject>(
    "login", {"username", "password", "device_id"}, "login answer is not an object");

// The login request. `done` runs later with the decoded JSON object of the answer or the
// failure; a body that is not a JSON object is a format failure.
struct AuthRepository : EndpointCalls {
    using EndpointCalls::EndpointCalls;
    void loginApi(const Json& request, ApiCallback done) const {
        post(kLoginEndpoint, request, std::move(done));
    }
};

}  // namespace kavra
