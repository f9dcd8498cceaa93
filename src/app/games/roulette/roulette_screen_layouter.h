#pragma once

#include <QRect>
#include <QSizeF>
#include <vector>

namespace kavra {

// Where everything of the roulette screen lies, for a screen of W x H (RouletteLook's shares
// are of it) shown in a window of its own size: the title; the centre band (balance, timer and
// chip tray on the left, the wheel picture in the middle, the winner box, the results strip,
// "Bet Ok" and the two clear buttons on the right); the board under it, centred; the bottom
// band; the history button and the message bar. Pure geometry: the screen places its widgets
// on these rectangles, in the frame of the window unless said otherwise.
struct RouletteScreenLayout {
    // What the geometry depends on besides the screen.
    struct Input {
        QSizeF screen;  // the size the shares are of
        QSize window;   // the widget's own size (the message bar keeps to its bottom)
        int chips = 0;  // chips in the tray
        int boardWidth = 0;
        int historyTextWidth = 0;  // the width of the history button's word in its font
    };

    QRect title;
    QRect balanceBox;
    QRect timerBox;
    QRect chipTray;
    std::vector<QRect> chips;  // in the tray's frame, four to a row
    QRect machine;
    QRect winnerBox;
    QRect resultsBox;
    QRect confirm;
    QRect cancel;
    QRect specificCancel;
    QPoint board;  // the board's top left
    QRect totalBox;
    QRect minimumBox;
    QRect leave;
    QRect historyButton;
    QRect historyIcon;  // in the history button's frame
    QRect historyText;  // in the history button's frame
    QRect messageBar;

    static RouletteScreenLayout of(const Input& in);
};

}  // namespace kavra
