#pragma once

#include "app/games/common/bet_book.h"
#include "app/games/common/round_controller.h"
#include "app/games/roulette/roulette_tables.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kavra {

class RouletteBetViewModel;
class RouletteLastResultViewModel;

// The roulette table's state for the whole run: the last tick, the selected chip, the round's
// bets and their total, the game number, the winning position and the flags that open and
// close betting. It turns ticks into the phases of a round and carries out the bet operations
// of the board and the screen's buttons. Every change ends with changed().
class RouletteWheelController : public RoundController {
    Q_OBJECT
public:
    explicit RouletteWheelController(AppContext& ctx, roulette::Timing timing = {},
                                     QObject* parent = nullptr);
    ~RouletteWheelController() override;

    static constexpr int kLockedAtOrBelow = 10;
    static constexpr int kMessageBarMs = 4000;

    // --- state ---------------------------------------------------------------------------------
    int gamesNo() const { return gamesNo_; }
    int resultIndex() const { return resultIndex_; }
    bool showResult() const { return showResult_; }
    int selectedChip() const { return selectedChip_; }
    qint64 totalBet() const { return book_.total(); }
    const games::BetList& bets() const { return book_.bets(); }
    // The round's chips and the state of their submission.
    const games::BetBook& book() const { return book_; }
    bool betsConfirmed() const { return betsConfirmed_; }
    bool lastBetCleared() const { return lastBetCleared_; }
    bool spinPhase() const { return spinPhase_; }
    bool betSubmitted() const { return betSubmitted_; }
    bool resultRequested() const { return resultRequested_; }
    const roulette::WheelTable& wheelNumbers() const { return roulette::wheelNumbers(); }
    const std::array<roulette::Chip, roulette::kChipCount>& coins() const {
        return roulette::coins();
    }
    const roulette::Timing& timing() const { return timing_; }
    // The number text of the winning pocket, or nothing when the position is off the wheel.
    std::optional<QString> resultNumber() const;
    RouletteBetViewModel& betViewModel() { return *betViewModel_; }

    // --- setters; each stores and notifies -----------------------------------------------------
    void setData(int seconds, int status) override;  // also plays the tick unless spinning
    void setBetValue(int value);
    void isManualBetCon(bool flag);
    void setGamesNo(int gamesNo);
    void setResultIndex(int position);
    void setShowResult(bool flag);

    // --- bet operations ------------------------------------------------------------------------
    void activeSingleBet(int code, qint64 amount, AppContext& ctx);
    void clearLastBet(AppContext& ctx);
    void clearAll(AppContext& ctx);
    void clearAllData();
    // Leaving by the button: chips never sent go back to the balance; chips the server holds
    // (or is deciding on) stay in play for the result.
    void leaveWithUnsentChips();
    // Unsent bets go back to no one (nothing was debited on the server), with the chip, the
    // flags and the shown result of the ended session.
    void resetSession() override;
    // Sends the round's bets as they are now, once: "Bet Ok" sends even an empty list, the
    // automatic submission only chips. Nothing is sent while a submission is out or after the
    // server accepted the round's bets.
    void submitBets(AppContext& ctx, bool evenEmpty = true);

    static QColor getColorFromResult(const QString& number, const roulette::WheelTable& table) {
        return roulette::colourOfResult(number, table);
    }

    // --- the wheel view ------------------------------------------------------------------------
    // A newer view replaces an older one. The view is asked only while it is on screen.
    void registerWheel(QWidget* view, std::function<void()> start, std::function<void(int)> stop);
    // The round's wheel drive (startWheel, stopWheel); a stop that comes first is kept.
    void notifyStarts() { startWheel(); }
    void notifyStops(int position) { stopWheel(position); }

signals:
    // A message for the screen's message bar at the bottom, shown for `ms`.
    void messageBar(const QString& text, int ms);

protected:
    void runPhaseTable(int seconds, int status) override;

private:
    void driveWheelView();
    void onSubmitted(games::SubmitOutcome outcome, const std::optional<QString>& message);
    // Every chip goes back and its debit is undone, with a notice saying so.
    void returnChips(const std::optional<QString>& why);

    roulette::Timing timing_;
    RouletteBetViewModel* betViewModel_;
    RouletteLastResultViewModel& lastResults_;
    int gamesNo_ = 0;
    int resultIndex_ = 0;
    bool showResult_ = false;
    int selectedChip_ = 0;
    games::SubmissionWatch submissionWatch_{roulette::kTicks.submit.seconds,
                                            roulette::kTicks.submit.status};
    // Where the round ends for the table: its result is asked for and the chips are cleared.
    games::SubmissionWatch roundEndWatch_{roulette::kTicks.result.seconds,
                                          roulette::kTicks.result.status};
    games::BetBook book_;
    bool betsConfirmed_ = false;
    bool lastBetCleared_ = false;
    bool spinPhase_ = false;
    bool betSubmitted_ = false;
    bool resultRequested_ = false;
    QPointer<QWidget> wheelView_;
    std::function<void()> startWheels_;
    std::function<void(int)> stopWheels_;
};

}  // namespace kavra
