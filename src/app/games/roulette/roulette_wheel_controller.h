#pragma once

#include "app/games/common/betting_round.h"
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
class RouletteWheelController : public BettingRound {
    Q_OBJECT
public:
    explicit RouletteWheelController(AppContext& ctx, roulette::Timing timing = {},
                                     QObject* parent = nullptr);
    ~RouletteWheelController() override;

    static constexpr int kLockedAtOrBelow = 10;
    static constexpr int kMessageBarMs = 4000;

    // --- state ---------------------------------------------------------------------------------
    int resultIndex() const { return resultIndex_; }
    bool showResult() const { return showResult_; }
    int selectedChip() const { return selectedChip_; }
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
    void setResultIndex(int position);
    void setShowResult(bool flag);

    // --- bet operations ------------------------------------------------------------------------
    void activeSingleBet(int code, qint64 amount, AppContext& ctx);
    void clearLastBet(AppContext& ctx);
    void clearAll(AppContext& ctx);
    void clearAllData();
    // Unsent bets go back to no one (nothing was debited on the server), with the chip, the
    // flags and the shown result of the ended session.
    void resetSession() override;
    // "Bet Ok": sends the round's bets as they are now, once. Nothing is sent while a
    // submission is out, after the server accepted the round's bets, or with nothing on the
    // table (the player is told so).
    void submitBets(AppContext& ctx);

    static QColor getColorFromResult(const QString& number, const roulette::WheelTable& table) {
        return roulette::colourOfResult(number, table);
    }

    // --- the wheel view ------------------------------------------------------------------------
    // `startWheels` and `stopWheels` of a wheel view: it follows the round's wheel drive while it
    // is on screen, until it goes. A newer view replaces an older one.
    void registerWheel(QWidget* view, std::function<void()> start, std::function<void(int)> stop);
    // The round's wheel drive (startWheel, stopWheel); a stop that comes first is kept.
    void notifyStarts() { startWheel(); }
    void notifyStops(int position) { stopWheel(position); }

signals:
    // A message for the screen's message bar at the bottom, shown for `ms`.
    void messageBar(const QString& text, int ms);

protected:
    void sendList(const games::BetList& list, int gamesNo, bool viaShared, AppContext& ctx,
                  games::OnSubmitted done) override;
    void fetchResult(bool atResult, AppContext& ctx, games::OnResult done) override;
    int announceMs() const override { return timing_.announceMs; }
    void onAnnounced(int position) override;
    void onLatestResult(int position) override { setResultIndex(position); }
    void onEnteredBetting() override;

private:
    std::vector<games::PhaseRow> phaseRows();

    roulette::Timing timing_;
    RouletteBetViewModel* betViewModel_;
    RouletteLastResultViewModel& lastResults_;
    int resultIndex_ = 0;
    bool showResult_ = false;
    int selectedChip_ = 0;
    bool lastBetCleared_ = false;
    bool spinPhase_ = false;
    bool betSubmitted_ = false;
    bool resultRequested_ = false;
};

}  // namespace kavra
