#pragma once

#include "app/games/common/betting_round.h"
#include "app/games/roulette/roulette_repos.h"
#include "app/games/roulette/roulette_tables.h"

#include <QObject>
#include <optional>
#include <vector>

namespace kavra {

struct AppContext;

// The roulette's last results and the player's last win, shared for the whole run. It fetches
// them and hands the round's result back to the caller's callback; the controller, which owns
// the round's sequence, runs the wheel, the wait and the balance. With flag 0 (the table
// learning its game) the list is taken at once; with flag 1 (the round's result) the number is
// spoken and the strip and the win are brought up to date when the result is announced.
class RouletteLastResultViewModel : public QObject {
    Q_OBJECT
public:
    using Data = RouletteLastResultModel::Data;
    explicit RouletteLastResultViewModel(AppContext& ctx, roulette::Timing timing = {},
                                         QObject* parent = nullptr);

    // Oldest first.
    const std::vector<Data>& lastResults() const { return lastResults_; }
    const std::optional<Json>& lastWinAmount() const { return lastWinAmount_; }
    // What the winner box shows: a space and the win, " 0" without one.
    QString winnerText() const;

    void rouletteLastResultApi(int flag, AppContext& ctx, games::OnResult done = {});
    // The ended session's results and win are not the next player's.
    void resetSession();

signals:
    void changed();

private:
    std::optional<games::RoundResult> apply(const RouletteLastResultModel& record, int flag,
                                            AppContext& ctx);
    void announce(const RouletteLastResultModel& record, AppContext& ctx);
    // The next game's number from a record, or nothing when it cannot be read.
    static std::optional<int> nextGame(const Data& latest);

    roulette::Timing timing_;
    RouletteLastResultRepo repository_;
    std::vector<Data> lastResults_;
    std::optional<Json> lastWinAmount_;
};

}  // namespace kavra
