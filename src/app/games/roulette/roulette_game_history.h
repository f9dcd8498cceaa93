#pragma once

#include "app/games/common/history_panel.h"

namespace kavra {

struct AppContext;
class RouletteGHViewModel;

// The roulette history panel on the shared panel: the player's last roulette bets, with the
// game's name, the user name and the balance above them. It makes its own view model and asks
// it once, after its first showing; a new panel makes a new request.
class RouletteGameHistory : public games::HistoryPanel {
    Q_OBJECT
public:
    explicit RouletteGameHistory(AppContext& ctx, QWidget* parent = nullptr);
    ~RouletteGameHistory() override;

    static games::HistoryPanelLook panelLook();
    RouletteGHViewModel& viewModel() const { return *viewModel_; }
    QString badgesText() const;

protected:
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    void refreshBadges();

    AppContext& ctx_;
    RouletteGHViewModel* viewModel_;
    bool asked_ = false;
    QWidget* badges_ = nullptr;
};

}  // namespace kavra
