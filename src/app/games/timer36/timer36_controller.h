#pragma once

#include "app/games/common/betting_round.h"
#include "app/games/timer36/timer36_bets.h"
#include "app/games/timer36/timer36_chips.h"
#include "app/games/timer36/timer36_variant.h"
#include "app/games/timer36/timer36_wheel.h"

#include <optional>

namespace kavra {

class Timer36BetViewModel;
class Timer36LastResultViewModel;

// The round controller of the Timer 36 games: the player's bets for the round in play, the
// selected chip, the flags that open and close betting, the game number and the last result.
// It turns ticks into the phases of a round (where its variant runs the phase table) and
// carries out every bet operation of the board, the neighbour dialog and the screen's buttons.
// Every change ends with changed(). Divi36Controller and Zevar36Controller bind it to their
// variant and to their own bet and last-result view models.
class Timer36Controller : public BettingRound {
    Q_OBJECT
public:
    Timer36Controller(const Timer36Variant& variant, AppContext& ctx, QObject* parent = nullptr);
    ~Timer36Controller() override;

    const Timer36Variant& variant() const { return variant_; }

    // --- state -----------------------------------------------------------------------------
    int resultIndex() const { return resultIndex_; }
    bool showResult() const { return showResult_; }
    bool hideValue() const { return hideValue_; }
    int selectedChip() const { return selectedChip_; }
    const timer36::BetList& lastBets() const { return lastBets_; }
    bool bettingClosed() const { return bettingClosed_; }
    bool removeMode() const { return removeMode_; }
    bool betSubmitted() const { return betSubmitted_; }
    bool resultRequested() const { return resultRequested_; }
    const timer36::WheelTable& wheelNumbers() const { return timer36::wheelNumbers(); }
    const std::array<timer36::CoinModel, timer36::kChipCount>& coins() const {
        return timer36::coins();
    }

    // --- setters; each stores and notifies ---------------------------------------------------
    void notifyData(int position);     // resultIndex
    void indResult(bool flag);         // showResult
    void isHideValue(bool flag);       // hideValue
    void isShowButtons(bool flag);     // bettingClosed
    void isManualBetCon(bool flag);    // betsConfirmed (Zevar 36 always sets it)
    void isTenSecToResult(bool flag);  // stores nothing, only notifies
    void setLastBets(timer36::BetList bets);

    // Choosing a chip on the board selects it and leaves remove mode.
    void chooseChip(int value);
    // The remove button: taps take bets back until a chip is chosen again.
    void enterRemoveMode();

    // --- wheels: both wheel views follow the round's one wheel drive (startWheel, stopWheel);
    // the plain wheel and the ball wheel start and stop together, and a stop that comes
    // before the start is kept for it.
    void notifyStart() { startWheel(); }
    void notifyStarts() { startWheel(); }
    void notifyStop(int position) { stopWheel(position); }
    void notifyStops(int position) { stopWheel(position); }

    // --- bet operations ----------------------------------------------------------------------
    // Places `amount` (the selected chip) on `code`, or takes the bet back in remove mode.
    void activeSingleBet(int code, qint64 amount, AppContext& ctx);
    void resetOneByOne(int code, AppContext& ctx);
    // Takes back the first bet on `code` (Divi 36 only; does nothing in Zevar 36).
    void removeSingleBet(int code, AppContext& ctx);
    void repeatBet(AppContext& ctx);
    void doubleAllBets(AppContext& ctx);
    void clearAll(AppContext& ctx);
    // The confirm button: sends the bets by hand, unless the server has accepted this round's
    // bets already, a submission is out, or there are none (the player is told which).
    void confirmBets(AppContext& ctx);

    // Speaks a text through the per-message speech pattern (Audio::speakMessage), on the one
    // shared speech engine.
    void playTTSMessage(const QString& text);
    // Unsent bets (and the last round's, for repeat) go back to no one: nothing was debited on
    // the server. The chip, the flags and the shown result go with them.
    void resetSession() override;

protected:
    bool runsRows() const override { return variant_.runsPhaseTable; }
    void sendList(const games::BetList& list, int gamesNo, bool viaShared, AppContext& ctx,
                  games::OnSubmitted done) override;
    void fetchResult(bool atResult, AppContext& ctx, games::OnResult done) override;
    int announceMs() const override { return variant_.delays.announceMs; }
    void onAccepted(const games::BetList& sent, const std::optional<QString>& message) override;
    void onChipsReturned(const games::BetList& returned,
                         const std::optional<QString>& why) override;
    void onAnnounced(int position) override;
    void onLatestResult(int position) override { notifyData(position); }
    void onEnteredBetting() override;

    // The variant's own shared view models, looked up in the registry.
    virtual Timer36BetViewModel& betViewModel(AppContext& ctx) = 0;
    virtual Timer36LastResultViewModel& lastResultViewModel(AppContext& ctx) = 0;

private:
    std::vector<games::PhaseRow> phaseRows();

    Timer36Variant variant_;
    int resultIndex_ = 0;
    bool showResult_ = false;
    bool hideValue_ = false;
    int selectedChip_ = 0;
    timer36::BetList lastBets_;
    bool bettingClosed_ = false;
    bool removeMode_ = false;
    bool betSubmitted_ = false;
    bool resultRequested_ = false;
};

}  // namespace kavra
