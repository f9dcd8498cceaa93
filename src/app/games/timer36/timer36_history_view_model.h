#pragma once

#include "app/games/timer36/timer36_repositories.h"
#include "app/net/api_response.h"

#include <QObject>
#include <memory>

namespace kavra {

struct AppContext;

// The player's last bets for the history panel, which creates one while it is open. The state
// starts as LOADING; an answer makes it COMPLETED with the record, a failure ERROR with the
// failure's text.
class Timer36GHViewModel : public QObject {
    Q_OBJECT
public:
    ~Timer36GHViewModel() override;

    const ApiResponse<Timer36GHModel>& response() const { return response_; }
    void timer36GHApi();

signals:
    void changed();

protected:
    Timer36GHViewModel(AppContext& ctx, std::unique_ptr<Timer36GHRepository> repository,
                       QObject* parent);

private:
    void setResponse(ApiResponse<Timer36GHModel> response);

    AppContext& ctx_;
    std::unique_ptr<Timer36GHRepository> repository_;
    ApiResponse<Timer36GHModel> response_ = ApiResponse<Timer36GHModel>::loading();
};

class Divi36GHViewModel final : public Timer36GHViewModel {
    Q_OBJECT
public:
    explicit Divi36GHViewModel(AppContext& ctx, QObject* parent = nullptr);
};

class Zevar36GHViewModel final : public Timer36GHViewModel {
    Q_OBJECT
public:
    explicit Zevar36GHViewModel(AppContext& ctx, QObject* parent = nullptr);
};

}  // namespace kavra
