#pragma once

#include "app/games/common/bet_entry.h"
#include "app/games/roulette/roulette_repos.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kavra {

struct AppContext;

// Submits a round's bets. On acceptance it tells its caller first (the controller confirms
// the round's bets), then fetches the balance again, shows the accepted notice and speaks.
// A failure or a refusal changes nothing and shows nothing.
class RouletteBetViewModel : public QObject {
    Q_OBJECT
public:
    explicit RouletteBetViewModel(AppContext& ctx, QObject* parent = nullptr);

    // {"user_id": text or null, "games_no": the number as text, "bets": [...]}, in this order.
    static Json betBody(const std::optional<QString>& userId, int gamesNo,
                        const games::BetList& bets);

    void rouletteBetApi(const games::BetList& bets, int gamesNo, AppContext& ctx,
                        std::function<void()> onAccepted = {});

signals:
    void changed();

private:
    RouletteBetRepo repository_;
};

}  // namespace kavra
