#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;

namespace kavra {

struct AppContext;
class RouletteGHViewModel;

// The roulette history panel: the player's last roulette bets in a table, with the game's
// name, the user name and the balance above it. It makes its own view model and asks it once,
// after its first showing; a new panel makes a new request.
class RouletteGameHistory : public QWidget {
    Q_OBJECT
public:
    explicit RouletteGameHistory(AppContext& ctx, QWidget* parent = nullptr);
    ~RouletteGameHistory() override;

    RouletteGHViewModel& viewModel() const { return *viewModel_; }
    // What the body shows now: "loading", the error text, "No game history available", or the
    // rows' cells joined by " | ".
    QStringList shownRows() const;
    QString bodyText() const;
    // The colour of a row's "Won" cell.
    QColor wonColour(int row) const;

protected:
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refresh();

    AppContext& ctx_;
    RouletteGHViewModel* viewModel_;
    bool asked_ = false;
    QLabel* title_ = nullptr;
    QWidget* close_ = nullptr;
    QLabel* badges_ = nullptr;
    QLabel* message_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* table_ = nullptr;
    QStringList rows_;
    QList<QColor> wonColours_;
};

}  // namespace kavra
