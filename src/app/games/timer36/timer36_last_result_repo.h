#pragma once

#include "app/games/timer36/timer36_last_result_model.h"
#include "app/net/api_result.h"

#include <QString>
#include <functional>

namespace kavra {

class BaseApiServices;
struct Settings;
struct Timer36Variant;

// The last-results call: GET <variant's path><user id>. Divi 36 uses this class as it is;
// Zevar36LastResultRepo binds it to Zevar 36's path.
class Timer36LastResultRepo {
public:
    using Result = ModelResult<Timer36LastResultModel>;
    using Callback = std::function<void(Result)>;

    Timer36LastResultRepo(BaseApiServices& api, const Settings& settings,
                          const Timer36Variant& variant);
    virtual ~Timer36LastResultRepo() = default;

    // `done` runs later with the decoded record, or with the client's failure; a body that is
    // not a JSON object is a format failure.
    void timer36LastResultApi(const QString& userId, Callback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
    QString path_;
};

class Zevar36LastResultRepo final : public Timer36LastResultRepo {
public:
    Zevar36LastResultRepo(BaseApiServices& api, const Settings& settings);
};

}  // namespace kavra
