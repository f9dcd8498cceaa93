#pragma once

#include "app/games/common/betting_round.h"
#include "app/games/timer36/timer36_repositories.h"

#include <QObject>
#include <memory>
#include <vector>

namespace kavra {

struct AppContext;

// The last results of a Timer 36 game and the player's last win, shared by the screen's
// panels. Fetched when the table opens (game number, result list and result position) and at
// the round's result tick; each answer goes back to the caller's callback as the round's
// result, and the round controller runs the wheels, the wait and the balance. At the result
// the number is spoken and the list and the win are taken when the result is announced. This
// object never reaches for the controller itself.
class Timer36LastResultViewModel : public QObject {
    Q_OBJECT
public:
    using Data = Timer36LastResultModel::Data;

    ~Timer36LastResultViewModel() override;

    // The last results, the most recent game last.
    const std::vector<Data>& resultData() const { return resultData_; }
    // The player's win of the last game, as the server sent it; absent until a result.
    const std::optional<Json>& winAmount() const { return winAmount_; }
    // The win as shown after "You Won": its text form, or "0" without one.
    QString winAmountText() const;

    void setResultData(std::vector<Data> data);
    void setWinAmount(std::optional<Json> amount);

    // `atResult` marks the request of the round's result: its announcement speaks the number
    // and takes the list and the win; otherwise the list is taken at once.
    void timer36LastResultApi(bool atResult, AppContext& ctx, games::OnResult done = {});
    // The ended session's results and win are not the next player's.
    void resetSession();

    // The last entry of an answer, when it can drive the game: an integer "games_no" and an
    // "index" within the wheel table.
    static std::optional<Data> usableLast(const Timer36LastResultModel& record);

signals:
    void changed();

protected:
    Timer36LastResultViewModel(std::unique_ptr<Timer36LastResultRepo> repository,
                               QObject* parent = nullptr);

private:
    std::optional<games::RoundResult> apply(const Timer36LastResultModel& record, bool atResult,
                                            AppContext& ctx);
    void announce(const Timer36LastResultModel& record, const Data& last, AppContext& ctx);

    std::unique_ptr<Timer36LastResultRepo> repository_;
    std::vector<Data> resultData_;
    std::optional<Json> winAmount_;
};

class Divi36LastResultViewModel final : public Timer36LastResultViewModel {
    Q_OBJECT
public:
    explicit Divi36LastResultViewModel(AppContext& ctx, QObject* parent = nullptr);
};

class Zevar36LastResultViewModel final : public Timer36LastResultViewModel {
    Q_OBJECT
public:
    explicit Zevar36LastResultViewModel(AppContext& ctx, QObject* parent = nullptr);

    using Timer36LastResultViewModel::timer36LastResultApi;
    void timer36LastResultApi(AppContext& ctx) { timer36LastResultApi(false, ctx); }
};

}  // namespace kavra
