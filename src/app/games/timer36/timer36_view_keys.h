#pragma once

#include <QString>

class QWidget;

namespace kavra {

struct AppContext;
class Timer36Board;
class Timer36BottomBar;
class Timer36BoardLayouter;
class Timer36Controller;
class Timer36LastResultViewModel;
class TimerThirteenHistory;

// A Timer 36 place's name for a screen reader: "17", "Split 31 and 34", "Red", "1st 12",
// "Chip 50, selected".
QString timer36SpotName(const Timer36BoardLayouter& layouter, const Timer36Controller& controller,
                        int code, bool chip);

// The Timer 36 table's keys (chips, confirm, clear, repeat, double, remove mode, neighbour
// bets, history, leave, and Backspace as a secondary click on the ringed place) and the names
// of its controls, on the table's screen.
void setUpTimer36Keys(QWidget* screen, Timer36Controller& controller, Timer36Board& board,
                      Timer36BottomBar& bar, QWidget* confirm);

// The top panel's figures as a screen reader reads them, kept up to date: the last results
// (oldest first) and the winning number.
void nameTimer36Figures(TimerThirteenHistory& top, Timer36Controller& controller,
                        Timer36LastResultViewModel& results);

}  // namespace kavra
