#pragma once

#include "app/net/api_result.h"

#include <QString>

namespace kavra {

// The REST seam. Both operations start at once and call `done` exactly once, later, on the
// event loop. Tests script the answers through a fake implementation.
class BaseApiServices {
public:
    virtual ~BaseApiServices() = default;

    virtual void getGetApiResponse(const QString& url, ApiCallback done) = 0;
    // `data` is sent as its JSON encoding in UTF-8, keys in their order.
    virtual void getPostApiResponse(const QString& url, const Json& data, ApiCallback done) = 0;
};

}  // namespace kavra
