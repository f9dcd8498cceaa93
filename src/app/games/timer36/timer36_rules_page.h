#pragma once

#include <QWidget>

namespace kavra {

struct AppContext;

// The rules of the Timer 36 games, on the rules picture, with a "Back" button that returns to
// the table. Both variants show the same page; each has its own route.
class Timer36RulesPage : public QWidget {
    Q_OBJECT
public:
    explicit Timer36RulesPage(AppContext& ctx, QWidget* parent = nullptr);

    // Every text on the page, in reading order (the payout table row by row).
    QStringList texts() const;
    QWidget* backButton() const { return back_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* back_;
};

class Divi36Rules final : public Timer36RulesPage {
    Q_OBJECT
public:
    using Timer36RulesPage::Timer36RulesPage;
};

class Game36Rules final : public Timer36RulesPage {
    Q_OBJECT
public:
    using Timer36RulesPage::Timer36RulesPage;
};

}  // namespace kavra
