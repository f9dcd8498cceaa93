#pragma once

#include "app/games/timer36/timer36_last_result_repo.h"

#include <QObject>
#include <memory>
#include <vector>

namespace kavra {

struct AppContext;

// The last results of a Timer 36 game and the player's last win, shared by the screen's
// panels. Fetched when the screen opens (game number, result list and result position) and,
// in Divi 36, at the round's result tick: then the wheels are told to stop at the result's
// position at once, and a moment later the number is announced and shown, the game number
// advances and the balance is fetched again. What the answers mean for the round goes back
// to the variant's round controller through the signals below; this object never reaches
// for the controller itself.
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

    // `atResult` marks the request of the round's result; variants without that mode (Zevar 36)
    // always take the answer as on opening the screen.
    void timer36LastResultApi(bool atResult, AppContext& ctx);
    // The ended session's results and win are not the next player's.
    void resetSession();

    // The last entry of an answer, when it can drive the game: an integer "games_no" and an
    // "index" within the wheel table.
    static std::optional<Data> usableLast(const Timer36LastResultModel& record);

    // How the round controller takes the answers: the wait from a round's result to its
    // announcement, and whether a request at the result runs out the wheels (Divi 36) or is
    // taken as on opening the screen (Zevar 36).
    void setRound(int announceMs, bool resultMode) {
        announceMs_ = announceMs;
        resultMode_ = resultMode;
    }

signals:
    void changed();
    // An answer taken as on opening the screen: the game the bets are for now is
    // `gamesNo`, the last result lies at `index` of the wheel table.
    void latestLoaded(int gamesNo, int index);
    // The round's result: the wheels run out to `index` now.
    void runOutRequested(int index);
    // The round's result announced (the words are spoken): the game number advances to
    // `gamesNo` and the board marks the pocket at `index`.
    void announced(int gamesNo, int index);

protected:
    Timer36LastResultViewModel(std::unique_ptr<Timer36LastResultRepo> repository,
                               QObject* parent = nullptr);

private:
    void apply(const Timer36LastResultModel& record, bool atResult, AppContext& ctx);
    void announce(const Timer36LastResultModel& record, const Data& last, AppContext& ctx);

    std::unique_ptr<Timer36LastResultRepo> repository_;
    std::vector<Data> resultData_;
    std::optional<Json> winAmount_;
    int announceMs_ = 5800;
    bool resultMode_ = true;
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
