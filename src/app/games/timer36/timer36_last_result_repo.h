#pragma once

#include "app/games/timer36/timer36_variant.h"

namespace kavra {

struct Settings;

// The last-results call: GET of the variant's last-results endpoint for the user. Divi 36 uses
// this class as it is. A body that is not a JSON object is a format failure.
class Timer36LastResultRepo : public EndpointRepo<Timer36LastResultModel> {
public:
    Timer36LastResultRepo(BaseApiServices& api, const Settings& settings,
                          const Timer36Variant& variant);

    void timer36LastResultApi(const QString& userId, Callback done) const {
        getFor(userId, std::move(done));
    }
};

using Zevar36LastResultRepo = Timer36VariantRepo<Timer36LastResultRepo, &Timer36Variant::zevar36>;

}  // namespace kavra
