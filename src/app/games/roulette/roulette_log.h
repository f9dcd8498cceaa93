#pragma once

#include <QLoggingCategory>

namespace kavra {
// Diagnostics of the roulette (category "kavra.roulette").
Q_DECLARE_LOGGING_CATEGORY(lcRoulette)
}  // namespace kavra
