#pragma once

#include "app/net/api_result.h"

namespace kavra {

class BaseApiServices;
struct Settings;

// The login request: POST login with the user name, password and device id.
class AuthRepository {
public:
    AuthRepository(BaseApiServices& api, const Settings& settings)
        : api_(api), settings_(settings) {}

    // `done` runs later with the decoded JSON object of the answer or the failure; a body that
    // is not a JSON object is a format failure.
    void loginApi(const Json& request, ApiCallback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

}  // namespace kavra
