#pragma once

#include "app/games/common/betting_round.h"
#include "app/games/zozerozid/zozerozid_repositories.h"
#include "app/net/api_response.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace kavra {

struct AppContext;

// Sends a round's bet list. The round controller owns one of these and the screen's "Bet Ok"
// uses the shared one; either way the caller says what an answer does to the table.
class AddBetViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kAcceptedSpeech = "Bet Accepted successfully";

    explicit AddBetViewModel(AppContext& ctx, QObject* parent = nullptr);
    // Returns once the request is on its way; `done` hears how it ended, exactly once:
    // accepted (status 200), refused (with the answer's message when it is text) or failed.
    // An accepted list refreshes the balance, then `done` runs, then the acceptance is spoken.
    void addBetApi(const games::BetList& bets, AppContext& ctx, games::OnSubmitted done);
    int sent() const { return sent_; }

private:
    AddBetRepository repository_;
    int sent_ = 0;
};

// Takes the player's win into the wallet.
class TakeAmountViewModal : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kTakenSpeech = "Amount added successfully";
    using OnTaken = std::function<void(const std::optional<QString>& message)>;

    explicit TakeAmountViewModal(AppContext& ctx, QObject* parent = nullptr);
    // Sends the amount whatever it is. A take refreshes the balance, runs `onTaken` and is
    // spoken; every other end (a refusal with its message, a failure, the answer to an amount
    // of 0 or less, without one) goes to `onRefused`, so the caller always hears the end.
    void takeAmountApi(qint64 amount, AppContext& ctx, OnTaken onTaken, OnTaken onRefused);

private:
    TakeAmountRepository repository_;
};

// The last results, the player's last win and whether it is on show. The round controller asks
// for them; the screen reads them.
class FunLastResultViewModel : public QObject {
    Q_OBJECT
public:
    using Data = FunLastResultModel::Data;

    explicit FunLastResultViewModel(AppContext& ctx, QObject* parent = nullptr);

    const std::vector<Data>& results() const { return results_; }
    qint64 winAmount() const { return winAmount_; }
    std::optional<qint64> winNumber() const { return winNumber_; }
    bool showResult() const { return showResult_; }

    void setResultData(std::vector<Data> data);
    void setWinAmount(qint64 amount);
    void setWinNumber(std::optional<qint64> number);
    void setShowResult(bool show);

    // Asks for the last result; the answer goes back to `done` as the round's result, whose
    // announcement speaks the number (with `speak`) and puts the list and the win on show.
    void funLastResultApi(bool speak, AppContext& ctx, games::OnResult done);
    // The ended session's results and win are not the next player's.
    void resetSession();

signals:
    void changed();

private:
    std::optional<games::RoundResult> apply(const FunLastResultModel& model, bool speak,
                                            AppContext& ctx);
    void announce(const FunLastResultModel& model, bool speak, AppContext& ctx);

    FunLastResultRepository repository_;
    std::vector<Data> results_;
    qint64 winAmount_ = 0;
    std::optional<qint64> winNumber_;
    bool showResult_ = false;
};

// The player's bet history, for one history dialog.
class FunBetHistoryViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNoUser = "User not found. Please login again.";

    explicit FunBetHistoryViewModel(AppContext& ctx, QObject* parent = nullptr);
    const ApiResponse<FunBetHistoryModel>& response() const { return response_; }
    void funBetHistoryApi();

signals:
    void changed();

private:
    void setResponse(ApiResponse<FunBetHistoryModel> r);

    AppContext& ctx_;
    FunBetHistoryRepo repository_;
    ApiResponse<FunBetHistoryModel> response_ = ApiResponse<FunBetHistoryModel>::loading();
};

}  // namespace kavra
