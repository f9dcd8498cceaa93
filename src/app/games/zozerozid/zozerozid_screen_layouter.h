#pragma once

#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <array>

namespace kavra {

// Where everything of the ten-number wheel screen lies, for a window of W x H (ZozErozidLook's
// shares are of it): the wheel and what lies over it, the top band, the middle band (the trays,
// the buttons, the treasure chests, the stars), the ten number cells and the bottom bar. Pure
// geometry: the screen places its widgets on these rectangles, in the window's frame unless
// said otherwise, and gives its texts these sizes.
struct ZozErozidScreenLayout {
    // What the geometry depends on besides the window's size.
    struct Input {
        QSizeF screen;  // W x H
        QSize wheel;    // the wheel widget's size (it is made for wheelDiameter())
        std::array<int, 7> starWidths{};
    };

    // The wheel's diameter for a window of width W.
    static double wheelDiameter(double W);

    QPoint wheel;  // the wheel's top left
    QRect centre;  // the still centre and its animation
    QRect marker;
    // Top band.
    QRect scoreWord, scoreBox, timeWord, timeBox, timerBlink;
    QRect winnerWord, winnerBox, lastDataWord, lastData;
    double valueText = 0;  // the score's and the winner's pixel size
    double timeText = 0;
    // Middle band.
    QSize chip;
    std::array<QRect, 2> trays;  // left, right
    QRect take, cancel, betOk, history, treasure;
    std::array<QPoint, 7> stars;
    // Number cells, left to right, and the bottom bar.
    std::array<QRect, 10> cells;
    QRect totalBox, messageBox, exit;
    QRect messageText;   // in the message box's frame
    double barText = 0;  // the total's and "Exit"'s pixel size
    double messageTextSize = 0;

    static ZozErozidScreenLayout of(const Input& in);
};

}  // namespace kavra
