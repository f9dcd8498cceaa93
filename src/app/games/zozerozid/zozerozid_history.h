#pragma once

#include "app/games/common/history_panel.h"

#include <memory>

namespace kavra {

struct AppContext;
class FunBetHistoryViewModel;

// The player's bet history as a dialog on the shared history panel: its own history view
// model, started after the first frame and released when the dialog closes; loading, an error
// with "Retry", "No game history available", or the table of settled bets.
class ZozErozidGameHistory : public games::HistoryPanel {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "ZOZ EROZID GAME HISTORY";
    static constexpr const char* kEmpty = "No game history available";

    explicit ZozErozidGameHistory(AppContext& ctx, QWidget* parent = nullptr);
    ~ZozErozidGameHistory() override;

    FunBetHistoryViewModel& viewModel() { return *viewModel_; }
    // What the content shows now: "loading", "error: <text>", "empty" or "rows: <n>".
    QString contentState() const;
    // The cells of a row as shown ("NO.", "Games No.", "Card / Result", "Play", "Won").
    QStringList rowCells(int row) const;

protected:
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    static games::HistoryPanelLook look();

    AppContext& ctx_;
    std::unique_ptr<FunBetHistoryViewModel> viewModel_;
    TextWidget* balance_ = nullptr;
    TextWidget* player_ = nullptr;
    bool started_ = false;
};

}  // namespace kavra
