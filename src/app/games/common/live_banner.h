#pragma once

#include <QWidget>

namespace kavra {

class RoundController;

namespace games {

// The table's word that its live ticks have stopped: a banner across the middle of the table,
// shown while the round controller finds its ticks stale and gone when they come again. Without
// it a frozen timer reads like a round that is still open. It takes no taps: a tap goes through
// to the table, whose refusal says the same.
class LiveBanner final : public QWidget {
    Q_OBJECT
public:
    LiveBanner(RoundController& round, QWidget* table);

    static constexpr double kWidthW = 0.46;
    static constexpr double kHeightH = 0.075;
    static constexpr double kTopH = 0.44;
    static constexpr double kTextH = 0.026;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void follow(bool stale);
    void place();
};

}  // namespace games
}  // namespace kavra
