/*
 * Defines the logging category; its debug messages stay off unless logging rules enable them.
 */
#include "app/games/timer36/timer36_log.h"

namespace kavra {
Q_LOGGING_CATEGORY(lcTimer36, "kavra.game", QtInfoMsg)
}  // namespace kavra
