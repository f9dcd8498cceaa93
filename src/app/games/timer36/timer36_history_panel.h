#pragma once

#include "app/games/common/history_panel.h"

#include <QWidget>
#include <memory>

namespace kavra {

struct AppContext;
struct Timer36Variant;
struct Timer36GHModel;
class Timer36GHViewModel;
class Timer36Badge;

namespace timer36 {
// The table rows of a history answer as the variant shows them.
std::vector<games::HistoryRow> historyRows(const Timer36Variant& variant,
                                           const Timer36GHModel& record);
std::vector<games::HistoryColumn> historyColumns(const Timer36Variant& variant, QSizeF screen);
}  // namespace timer36

// The player's last bets with their outcome, in the white dialog the history button opens.
// It owns a fresh history state while it is open and asks it once: Divi 36 when its first
// frame has been shown, Zevar 36 at once. A failed call shows its text with "Retry".
class Timer36History final : public QWidget {
    Q_OBJECT
public:
    Timer36History(const Timer36Variant& variant, AppContext& ctx, QWidget* parent = nullptr);
    ~Timer36History() override;

    static Timer36History* open(const Timer36Variant& variant, AppContext& ctx);

    games::HistoryPanel& panel() { return *panel_; }
    Timer36GHViewModel& viewModel() { return *history_; }
    QStringList badges() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    void refreshBadges();
    QWidget* playerBox();

    const Timer36Variant& variant_;
    AppContext& ctx_;
    std::unique_ptr<Timer36GHViewModel> history_;
    games::HistoryPanel* panel_;
    std::vector<Timer36Badge*> badges_;
    bool asked_ = false;
};

}  // namespace kavra
