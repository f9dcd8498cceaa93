#pragma once

#include "ui/route_stack.h"

#include <QPixmap>
#include <QSizeF>
#include <QWidget>

namespace kavra {

struct AppContext;
class ConnectivityGate;
class ImageButton;
class Timer36Board;
class Timer36BottomBar;
class Timer36Controller;
class Timer36LastResultViewModel;
class Timer36WheelStage;
class TimerThirteenHistory;

// The table of a Timer 36 game, for either variant: the board in perspective over the table
// picture, the top panel with the results and the wheels, the bottom bar and the confirm
// button. It opens the controller's live channel when it opens and closes it when the player
// leaves through the exit confirmation; it owns no game state.
class Timer36View : public QWidget, public BackHandler {
    Q_OBJECT
public:
    static constexpr const char* kBackConfirmText = "Are you sure you want to\ngo to Lobby?";
    static constexpr const char* kCannotLeave =
        "Can't leave the game, Please wait to complete this round.";

    Timer36View(Timer36Controller& controller, Timer36LastResultViewModel& results, AppContext& ctx,
                QWidget* parent = nullptr);
    ~Timer36View() override;

    // The system back action: the exit confirmation, whatever the timer shows.
    bool onBackRequested() override;

    // The bottom bar's and the confirm button's actions.
    void tapLeave();
    void tapConfirm();
    void openNeighbourDialog();
    void openHistory();

    Timer36Controller& controller() { return controller_; }
    Timer36Board& board() { return *board_; }
    Timer36BottomBar& bottomBar() { return *bar_; }
    TimerThirteenHistory& topPanel() { return *top_; }
    Timer36WheelStage& wheelStage() { return *wheelStage_; }
    ImageButton* confirmButton() const { return confirm_; }
    ConnectivityGate& gate() { return *gate_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void openExit(const QString& message);
    void leaveTable();
    void refreshConfirm();
    void placeChildren();

    Timer36Controller& controller_;
    Timer36LastResultViewModel& results_;
    AppContext& ctx_;
    QSizeF screen_;
    ConnectivityGate* gate_;
    QWidget* stage_;
    Timer36Board* board_;
    TimerThirteenHistory* top_;
    Timer36WheelStage* wheelStage_;
    Timer36BottomBar* bar_;
    ImageButton* confirm_;
    QWidget* marker_;
    bool left_ = false;
};

// The two tables, each bound to its variant's controller and results.
class Divi36View final : public Timer36View {
    Q_OBJECT
public:
    explicit Divi36View(AppContext& ctx, QWidget* parent = nullptr);
};

class Zevar36View final : public Timer36View {
    Q_OBJECT
public:
    explicit Zevar36View(AppContext& ctx, QWidget* parent = nullptr);
};

}  // namespace kavra
