#pragma once

#include "ui/route_stack.h"

#include <QWidget>
#include <vector>

namespace kavra {

struct AppContext;
class DashboardAppBar;
class DashboardGameCard;
class DashboardMenu;
class ImageWidget;

// The lobby (route "/dashboard"): the app bar with name, balance, menu and log-out button, and
// the game cards that the features registered, in one centred row. Opening it refreshes the profile
// and starts the single-device check; a back request asks whether to log out.
class DashboardScreen final : public QWidget, public BackHandler {
    Q_OBJECT
public:
    static constexpr const char* kTapSound = "assets/sounds/game_tap_sound.mp3";
    static constexpr double kAppBarHeight = 0.09;  // of H
    static constexpr double kCardsGap = 0.15;      // of H, below the app bar
    static constexpr double kCardWidth = 0.27;     // of W
    static constexpr double kCardHeight = 0.55;    // of H
    static constexpr double kCardSpacing = 0.02;   // of W

    explicit DashboardScreen(AppContext& ctx, QWidget* parent = nullptr);

    bool onBackRequested() override;

    // The log-out button and back requests: the log-out confirmation.
    void confirmLogOut();
    DashboardMenu* openMenu();
    void openHelp();

    DashboardAppBar* appBar() const { return appBar_; }
    const std::vector<DashboardGameCard*>& cards() const { return cards_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void opened();
    bool isUp() const;

    AppContext& ctx_;
    ImageWidget* background_;
    DashboardAppBar* appBar_;
    std::vector<DashboardGameCard*> cards_;
};

}  // namespace kavra
