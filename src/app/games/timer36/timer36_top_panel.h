#pragma once

#include <QSizeF>
#include <QWidget>

namespace kavra {

struct AppContext;
class Timer36Controller;
class Timer36LastResultViewModel;
class Timer36ResultBox;
class Timer36WinningNumber;

// The last results, one line per game, the most recent at the bottom; each number coloured
// and placed left, right or in the middle by its colour class.
class Timer36ResultsColumn final : public QWidget {
    Q_OBJECT
public:
    Timer36ResultsColumn(Timer36Controller& controller, Timer36LastResultViewModel& results,
                         QSizeF screen, QWidget* parent = nullptr);

    struct Line {
        QString text;
        QColor colour;
        Qt::Alignment alignment;
        QRectF box;  // where the line lies, widget frame
    };
    std::vector<Line> lines() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void relayout();

    Timer36Controller& controller_;
    Timer36LastResultViewModel& results_;
    QSizeF screen_;
};

// The top panel of a Timer 36 table: the results column, the result box with its plain
// wheel, the MIN/MAX lines with the rules button, and the winning number. (The ball wheel's
// stage, the panel's last item, is placed by the screen beside it, so that taps where it
// stands still reach the board under it.)
class TimerThirteenHistory final : public QWidget {
    Q_OBJECT
public:
    TimerThirteenHistory(Timer36Controller& controller, Timer36LastResultViewModel& results,
                         AppContext& ctx, QSizeF screen, QWidget* parent = nullptr);

    Timer36ResultsColumn& resultsColumn() { return *column_; }
    Timer36WinningNumber& winningNumber() { return *number_; }
    QWidget* rulesButton() const { return rules_; }

private:
    Timer36ResultsColumn* column_;
    Timer36ResultBox* box_;
    Timer36WinningNumber* number_;
    QWidget* rules_;
};

}  // namespace kavra
