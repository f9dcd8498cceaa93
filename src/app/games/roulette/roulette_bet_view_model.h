#pragma once

#include "app/games/common/bet_book.h"
#include "app/games/roulette/roulette_repos.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kavra {

struct AppContext;

// Submits a round's bets and tells its caller how it ended, exactly once: accepted (then the
// balance is fetched again, the accepted notice shows and is spoken), refused or failed. What
// the table does with any outcome is the round controller's.
class RouletteBetViewModel : public QObject {
    Q_OBJECT
public:
    explicit RouletteBetViewModel(AppContext& ctx, QObject* parent = nullptr);

    // {"user_id": text or null, "games_no": the number as text, "bets": [...]}, in this order.
    static Json betBody(const std::optional<QString>& userId, int gamesNo,
                        const games::BetList& bets);

    void rouletteBetApi(const games::BetList& bets, int gamesNo, AppContext& ctx,
                        games::OnSubmitted done = {});

signals:
    void changed();

private:
    RouletteBetRepo repository_;
};

}  // namespace kavra
