#pragma once

#include <QLoggingCategory>

namespace kavra {
// Diagnostics of the Timer 36 games (category "kavra.game").
Q_DECLARE_LOGGING_CATEGORY(lcTimer36)
}  // namespace kavra
