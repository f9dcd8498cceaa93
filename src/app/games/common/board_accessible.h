#pragma once

namespace kavra::games {

class BoardView;

// Assistive technology sees a board as a group of its spots, each a button named by the board
// ("17", "Split 17 and 20", "Chip 50, selected") that a screen reader can press; the ringed
// spot is the board's focused child. Installed once, by the first board.
void installBoardAccessibility();
// The ring moved to another spot: assistive technology hears which one has the focus now.
void boardRingMoved(BoardView* board);

}  // namespace kavra::games
