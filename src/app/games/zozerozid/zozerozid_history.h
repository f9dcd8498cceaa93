#pragma once

#include "app/games/zozerozid/zozerozid_models.h"

#include <QWidget>
#include <memory>

namespace kavra {

struct AppContext;
class FunBetHistoryViewModel;
class TextWidget;
class BoxButton;

// The player's bet history as a dialog: its own history view model, started after the first
// frame and released when the dialog closes; loading, an error with "Retry", "No game history
// available", or the table of settled bets.
class ZozErozidGameHistory : public QWidget {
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
    QWidget* retryButton() const;
    QWidget* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    void paintTable(QPainter& p, const QRectF& area);

    AppContext& ctx_;
    std::unique_ptr<FunBetHistoryViewModel> viewModel_;
    QWidget* close_;
    BoxButton* retry_;
    bool started_ = false;
};

}  // namespace kavra
