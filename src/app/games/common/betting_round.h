#pragma once

#include "app/games/common/bet_book.h"
#include "app/games/common/chip_rules.h"
#include "app/games/common/phase_ticks.h"
#include "app/games/common/round_controller.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kavra {

namespace games {

class ExitPopUp;

// Where a table's round turns, as data: the tick at which its chips are sent, the tick at which
// the round is over for the table (its result is asked for, or the table is cleared), and the
// seconds from which taps are refused in betting.
struct RoundPoints {
    TickPair submit;
    TickPair roundEnd;
    int lockedAtOrBelow = 10;
    // The table sends the number of the game its chips are for (its server refuses a list for
    // any other game), so the number must be known for certain before a list goes.
    bool sendsGameNumber = true;
};

// One row of a phase table: at this tick, this step. A tick matches at most one row.
struct PhaseRow {
    TickPair at;
    std::function<void(AppContext&)> step;
};

// A round's result as a table's view model reads it from its server.
struct RoundResult {
    // The number of the game that bets go to now (the result's game number + 1), when the
    // answer carries one.
    std::optional<int> nextGame;
    // Where the wheels come to rest, when the answer says.
    std::optional<int> position;
    // The table's own words and pictures, once the wheels rest (spoken number, strip, win).
    std::function<void(AppContext&)> announce;
};
// How a view model hands a result back to its round: once, with the result, or with nothing
// when no usable answer came.
using OnResult = std::function<void(std::optional<RoundResult>)>;

}  // namespace games

// The owner of a betting table's round, which every table is: its chips (a bet book) and the
// balance they move, the phase rows, the one submission of a round, the last-result sequence,
// leaving, and the rule for the shown balance. A table gives its data (rows, points, texts) and
// the few calls to its own server; the sequence is run here, once for every table.
//
// The round's state is the server's: when the table opens, after a reconnection and whenever a
// tick shows that a point of the round went by unseen, the table enters the round afresh. It
// asks the server for its game number, and what it remembers from before (a confirmation, chips
// the server settled meanwhile) is checked against it rather than trusted.
class BettingRound : public RoundController {
    Q_OBJECT
public:
    BettingRound(const TimerChannelSpec& channel, const games::RoundPoints& points, AppContext& ctx,
                 QObject* parent = nullptr);
    ~BettingRound() override;

    // --- the chips -----------------------------------------------------------------------------
    const games::BetBook& book() const { return book_; }
    const games::BetList& bets() const { return book_.bets(); }
    qint64 totalBet() const { return book_.total(); }
    // A submission is on its way: the table shows it and takes no chip.
    bool submitting() const { return book_.inFlight(); }
    // The server accepted this round's chips: nothing more goes down until betting reopens.
    bool betsConfirmed() const { return confirmed_; }

    // --- the game number -----------------------------------------------------------------------
    int gamesNo() const { return gamesNo_; }
    // False from the table's opening, a reconnection, a missed round end or the round's result
    // request until the server's answer says which game is open.
    bool gameKnown() const { return gameKnown_; }
    const games::RoundPoints& points() const { return points_; }
    // `setGamesNo`: the number the server gave (the result's game number + 1), for certain.
    void setGamesNo(int nextGame) { takeGameNumber(nextGame, false); }

    // --- the round -----------------------------------------------------------------------------
    void connectToServer(AppContext& ctx) override;
    void resetSession() override;
    // Asks the server for its last result quietly (no wheel, no words) to learn the game open
    // now; the answer also ends a confirmation of a round that is over.
    void learnGameNumber(AppContext& ctx);
    // Asks for the round's result: the wheels run out to it at once, and `announceMs` later,
    // when they rest, it is announced, the game number moves on and the balance is fetched.
    void requestResult(AppContext& ctx);

    // --- leaving -------------------------------------------------------------------------------
    // The exit question is on the screen. Should the round's submission point come while it is
    // open, the player is on the way out: the question lapses, the unsent chips come back, and
    // nothing is sent.
    void leaveQuestionOpened(games::ExitPopUp* question);
    bool leaveQuestionOpen() const;
    // Leaving: chips never sent go back to the balance; chips the server holds (or is deciding
    // on) stay in play, and the balance is fetched once that round has been settled.
    void leaveWithUnsentChips();

    // --- the wheels ----------------------------------------------------------------------------
    // A wheel view follows the round's wheel drive (startWheel, stopWheel) for as long as it
    // lives (with `onlyOnScreen`, only while it is on screen); a table may have several.
    void followWheelDrive(QWidget* view, std::function<void()> start, std::function<void(int)> stop,
                          bool onlyOnScreen = false);

    // --- inactivity ----------------------------------------------------------------------------
    // One timer for the table: (re)started by the player's activity, `onIdle` runs after `ms`
    // without any. Owned by `owner` (the screen for a visit, the controller for the run).
    void restartInactivity(int ms, QObject* owner, std::function<void()> onIdle);
    void stopInactivity();
    bool inactivityTimerRunning() const;

signals:
    // The exit question lapsed at the submission point.
    void leaveQuestionLapsed();

protected:
    // The table's phase table, as rows.
    void setPhaseRows(std::vector<games::PhaseRow> rows) { rows_ = std::move(rows); }
    // Runs the watches and entering, then the row for this tick.
    void runPhaseTable(int seconds, int status) override;
    // Whether the table runs its rows at all (a variant may only show the timer).
    virtual bool runsRows() const { return true; }

    games::BetBook& bookForChanges() { return book_; }
    // Refuses a change of the chips while the server holds them or is deciding on them,
    // saying which; true when it did.
    bool refusesWhilePlaying(AppContext& ctx);

    // Sends the round's chips once: never an empty list, never a second one while one is out,
    // never after acceptance, never while the exit question is open over the submission point.
    // When the game number is not known for certain it is asked for first. True when a list
    // went (or is on its way after the number). `viaShared` picks the table's other sender.
    bool submit(AppContext& ctx, bool viaShared = false);
    // Asks the table to confirm by hand: as submit, but the player is told when there is
    // nothing to send or a list is already on its way.
    bool confirmByHand(AppContext& ctx, bool viaShared = false);

    // Clears the confirmation: a new round's betting opened.
    void reopenBetting();
    // The server took the round's chips by another way than submit (a table's own setter).
    void setConfirmed(bool confirmed) {
        confirmed_ = confirmed;
        notify();
    }
    // The round's wheel start row: once a round, `ms` after its tick, the spin music and the
    // wheels. Owned by the round, so the wheels are started even if the screen has closed
    // meanwhile (they then do nothing); a repeated tick would pile up delayed starts, each
    // playing the music again.
    void startWheelsAfter(TickPair row, int ms, const char* spinMusic);
    // The round's result row: the result asked for once (`requested` is the table's flag,
    // cleared by its wheel start row), and the table cleared `clearMs` later.
    void askResultOnce(bool& requested, int clearMs, std::function<void()> andThen = {});
    // The round is over for the table: `ms` from now, or at the next round's first tick if that
    // comes sooner, its chips leave the table (endRoundNow), then `andThen` runs.
    void clearRoundAfter(int ms, std::function<void()> andThen = {});
    void endRoundNow();

    // --- what a table gives ---------------------------------------------------------------------
    virtual void sendList(const games::BetList& list, int gamesNo, bool viaShared, AppContext& ctx,
                          games::OnSubmitted done) = 0;
    virtual void fetchResult(bool atResult, AppContext& ctx, games::OnResult done) = 0;
    // The wait from the result's answer to its announcement.
    virtual int announceMs() const = 0;
    // The server took the list (with its message, when it gave one as text).
    virtual void onAccepted(const games::BetList& sent, const std::optional<QString>& message) {
        Q_UNUSED(sent);
        Q_UNUSED(message);
    }
    // Chips came back without being played, with the server's message when it gave one.
    virtual void onChipsReturned(const games::BetList& returned, const std::optional<QString>& why);
    // Says a notice the table's way (the roulette and Timer 36 one style, Zoz Erozid another).
    virtual void showNotice(const QString& text);
    // The round's result announced: the table's flags (the board's marker, the result box).
    virtual void onAnnounced(int position) { Q_UNUSED(position); }
    // The last result learned quietly (the table opening): where it lies, nothing announced.
    virtual void onLatestResult(int position) { Q_UNUSED(position); }
    // How long after a quiet answer its words and pictures are shown (0: at once).
    virtual int quietRevealMs() const { return 0; }
    // Whether the balance is fetched once a result is announced (a table may fetch it at a
    // tick of its own after the result instead).
    virtual bool refreshesBalanceOnResult() const { return true; }
    // A betting phase entered without its opening tick (a visit or reconnection mid-round): the
    // table's flags as that opening would have left them, without its words.
    virtual void onEnteredBetting() {}

private:
    void enterRound();
    // `settleEarlier`: the number was learned on entering the round afresh, so a confirmation
    // or chips held for an earlier game belong to a round the server settled meanwhile.
    void takeGameNumber(int nextGame, bool settleEarlier);
    void sendNow(const games::BetList& list, bool viaShared, AppContext& ctx);
    void onSubmitted(const games::BetList& sent, games::SubmitOutcome outcome,
                     const std::optional<QString>& message);
    void returnChips(const std::optional<QString>& why);
    void lapseLeaveQuestion();
    // After leaving with chips the server holds: asks for the last result until it shows their
    // game settled, then fetches the balance.
    void watchSettlement(int tries);
    void moveBalance(qint64 delta);

    games::RoundPoints points_;
    games::BetBook book_;
    games::SubmissionWatch submissionWatch_;
    games::SubmissionWatch roundEndWatch_;
    std::vector<games::PhaseRow> rows_;
    int gamesNo_ = 0;
    bool gameKnown_ = false;
    bool confirmed_ = false;
    // The game the chips on their way or accepted were sent for.
    std::optional<int> sentForGame_;
    // The next tick enters the round afresh (opening, reconnection, a missed point).
    bool entering_ = true;
    bool askingGame_ = false;
    // The player left the table (the lobby, another table): its channel is closed.
    bool away_ = false;
    QPointer<games::ExitPopUp> leaveQuestion_;
    TimerId inactivity_ = 0;
    TimerId settleTimer_ = 0;
};

}  // namespace kavra
