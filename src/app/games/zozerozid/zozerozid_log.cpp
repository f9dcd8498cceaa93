/*
 * Defines the game's logging category, with debug messages off by default.
 */
#include "app/games/zozerozid/zozerozid_log.h"

Q_LOGGING_CATEGORY(lcZoz, "kavra.game.zozerozid", QtInfoMsg)
