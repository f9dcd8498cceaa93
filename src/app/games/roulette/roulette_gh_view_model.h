#pragma once

#include "app/games/roulette/roulette_repos.h"
#include "app/net/api_response.h"

#include <QObject>

namespace kavra {

struct AppContext;

// The player's recent roulette bets for one history panel, made and dropped with it.
class RouletteGHViewModel : public QObject {
    Q_OBJECT
public:
    explicit RouletteGHViewModel(AppContext& ctx, QObject* parent = nullptr);

    const ApiResponse<RouletteGameHistoryModel>& historyResponse() const { return response_; }
    void rouletteGHApi();

signals:
    void changed();

private:
    void setResponse(ApiResponse<RouletteGameHistoryModel> response);

    AppContext& ctx_;
    RouletteGHRepo repository_;
    ApiResponse<RouletteGameHistoryModel> response_ =
        ApiResponse<RouletteGameHistoryModel>::loading();
};

}  // namespace kavra
