/*
 * Lets tests pick a game by value and get, by reference, the channel spec that the game's own code
 * supplies.
 */
#pragma once

#include "app/games/roulette/roulette_channel.h"
#include "app/games/timer36/timer36_channel.h"
#include "app/games/zozerozid/zozerozid_channel.h"

#include <stdexcept>

namespace kavra::test {

// Every game's connection, each from the spec its game keeps.
enum class Game { Divi36, Zevar36, Roulette, ZozErozid };

inline const TimerChannelSpec& specOf(Game game) {
    switch (game) {
        case Game::Divi36:
            return timer36ChannelSpec(TimerOwner::Divi36);
        case Game::Zevar36:
            return timer36ChannelSpec(TimerOwner::Zevar36);
        case Game::Roulette:
            return rouletteChannelSpec();
        case Game::ZozErozid:
            return zozErozidChannelSpec();
    }
    // Reached only by a value outside the enumerators; without it such a call would run off the
    // end with no reference to return.
    throw std::logic_error("no such game");
}

}  // namespace kavra::test
