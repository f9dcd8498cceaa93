#pragma once

#include "app/games/roulette/roulette_look.h"
#include "platform/timers.h"
#include "ui/route_stack.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

namespace kavra::games {
struct ExitPopUpLook;
}

namespace kavra {

struct AppContext;
class RouletteWheelController;
class RouletteLastResultViewModel;
class ProfileViewModel;
class RouletteWheelBoard;
class RouletteWheelPopUp;
class TimerBlinkBackground;
class ImageWidget;
class ConnectivityGate;

// The roulette table: one stage of four bands (title; balance, timer, chips, winner box,
// results, the bet buttons; the board; the total, the minimum and "Leave Table"), the history
// button, and the wheel pop-up over everything while a round's result is decided. It owns the
// roulette's live connection while it is open and an inactivity timer that ends the session.
class RouletteWheel final : public QWidget, public BackHandler {
    Q_OBJECT
public:
    static constexpr int kInactivityMs = RouletteLook::inactivityMs;
    static constexpr int kRedBarMs = RouletteLook::redBarMs;

    explicit RouletteWheel(AppContext& ctx, QWidget* parent = nullptr);
    ~RouletteWheel() override;

    bool onBackRequested() override;
    // The buttons, as a tap on them does.
    void tapLeaveTable();
    void tapConfirm();
    void tapCancelBet();
    void tapSpecificCancelBet();
    void tapChip(int value);
    void openHistory();

    // What the screen shows, for tests.
    RouletteWheelBoard* board() const { return board_; }
    // The chip of that value in the tray, or null.
    QWidget* chipButton(int value) const;
    QWidget* leaveButton() const;
    QWidget* confirmButton() const;
    RouletteWheelPopUp* popUp() const { return popUp_; }
    QString confirmText() const;
    QString totalText() const;
    QString balanceText() const;
    QString winnerText() const;
    // The numbers of the results strip, oldest first.
    QStringList resultsShown() const;
    bool clearButtonsShown() const;
    bool machinePictureShown() const;
    // The message bar at the bottom, if one is showing.
    QString messageBarText() const;
    bool inactivityTimerRunning() const;
    QWidget* stage() const { return stage_; }

    static games::ExitPopUpLook exitLook();

    // A touch anywhere on the screen (the screen's own touch detector calls it).
    void touched();

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildLeftColumn();
    void buildRightColumn();
    void buildBottomBand();
    void buildLayers();
    // The table's keys and what assistive technology reads of its controls.
    void setUpKeys();
    // Places the widgets on RouletteScreenLayout's rectangles.
    void layoutBands();
    void fitClearCaptions();
    void refresh();
    void resetTimer();
    void handleSessionTimeout();
    void showMessageBar(const QString& text, int ms, QColor colour);
    void refuseLeaving();
    void confirmLeaving(std::function<void()> onYes);
    QSizeF screen() const;

    AppContext& ctx_;
    RouletteWheelController& controller_;
    RouletteLastResultViewModel& results_;
    ProfileViewModel& profile_;
    bool opened_ = false;
    TimerId barTimer_ = 0;

    ConnectivityGate* gate_ = nullptr;
    QWidget* stage_ = nullptr;
    QWidget* title_ = nullptr;
    QWidget* balanceBox_ = nullptr;
    QLabel* balance_ = nullptr;
    ImageWidget* timerBox_ = nullptr;
    TimerBlinkBackground* timer_ = nullptr;
    QWidget* chipTray_ = nullptr;
    QList<ImageWidget*> chips_;
    ImageWidget* machine_ = nullptr;
    QWidget* winnerBox_ = nullptr;
    QLabel* winner_ = nullptr;
    ImageWidget* resultsBox_ = nullptr;
    QLabel* results_strip_ = nullptr;
    ImageWidget* confirm_ = nullptr;
    QLabel* confirmLabel_ = nullptr;
    ImageWidget* cancel_ = nullptr;
    ImageWidget* specificCancel_ = nullptr;
    RouletteWheelBoard* board_ = nullptr;
    ImageWidget* totalBox_ = nullptr;
    QLabel* total_ = nullptr;
    ImageWidget* minimumBox_ = nullptr;
    ImageWidget* leave_ = nullptr;
    QWidget* historyButton_ = nullptr;
    QWidget* historyIcon_ = nullptr;
    QLabel* historyText_ = nullptr;
    RouletteWheelPopUp* popUp_ = nullptr;
    QLabel* messageBar_ = nullptr;
    QPointer<QWidget> exitDialog_;
};

}  // namespace kavra
