#pragma once

#include "app/games/roulette/roulette_repos.h"
#include "app/games/roulette/roulette_tables.h"

#include <QObject>
#include <optional>
#include <vector>

namespace kavra {

struct AppContext;

// The roulette's last results and the player's last win, shared for the whole run. It fetches
// them and hands what the round needs back through its signals; the controller, which owns the
// round's sequence, listens. With flag 0 (the screen opening) the latest game number and
// position come back at once; with flag 1 (the round's result) the wheel is asked to run out at
// once, and 4.8 s later, when it rests, the number is spoken, announced and the strip, the win
// and the balance are brought up to date.
class RouletteLastResultViewModel : public QObject {
    Q_OBJECT
public:
    using Data = RouletteLastResultModel::Data;
    // `timing.announceMs` is the wait from a round's answer to its announcement.
    explicit RouletteLastResultViewModel(AppContext& ctx, roulette::Timing timing = {},
                                         QObject* parent = nullptr);

    // Oldest first.
    const std::vector<Data>& lastResults() const { return lastResults_; }
    const std::optional<Json>& lastWinAmount() const { return lastWinAmount_; }
    // What the winner box shows: a space and the win, " 0" without one.
    QString winnerText() const;

    void rouletteLastResultApi(int flag, AppContext& ctx);
    // The ended session's results and win are not the next player's.
    void resetSession();

signals:
    void changed();
    // Flag 0: the next game's number and the latest result's wheel position.
    void latestLoaded(int gamesNo, int position);
    // Flag 1, on the answer: the wheel should run out to this position.
    void runOutRequested(int position);
    // Flag 1, 4.8 s later, after the words: the next game's number and the position.
    void announced(int gamesNo, int position);

private:
    void apply(const RouletteLastResultModel& record, int flag, AppContext& ctx);
    void announce(const RouletteLastResultModel& record, int position, AppContext& ctx);
    // The next game's number from a record, or nothing when it cannot be read.
    static std::optional<int> nextGame(const Data& latest);

    roulette::Timing timing_;
    RouletteLastResultRepo repository_;
    std::vector<Data> lastResults_;
    std::optional<Json> lastWinAmount_;
};

}  // namespace kavra
