/*
 * Supplies the fixed text rows that describe the client's keys, built once and handed out by
 * reference. It is display text and binds no key itself.
 */
#pragma once

#include <QString>
#include <vector>

namespace kavra {

// The client's keys, as the help dialog lists them (the README's table says the same).
struct KeyboardMapLine {
    // Both pointers refer to string literals here, so a copied line stays valid for the whole run.
    const char* keys;
    const char* action;
};

// The static sits in an inline function, so every translation unit shares one vector.
inline const std::vector<KeyboardMapLine>& keyboardMap() {
    static const std::vector<KeyboardMapLine> lines = {
        {"Tab / Shift+Tab", "next / previous control"},
        {"Enter or Space", "press the control, or place the chip on the ringed spot"},
        {"Escape", "back, or close the dialog"},
        {"Arrows", "move between the games, the menu's entries and the table's spots"},
        {"1 to 8, Page Up / Page Down", "pick a chip / the previous or next chip"},
        {"Backspace", "take back the ringed spot's bet or the last chip, where a table can"},
        {"B  C  R  D", "confirm (Bet Ok), clear (Cancel Bet), repeat, double"},
        {"Delete  N  T", "remove mode, neighbour bets, take the win"},
        {"H  L", "history, leave the table"},
    };
    return lines;
}

}  // namespace kavra
