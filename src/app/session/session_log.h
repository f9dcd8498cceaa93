/*
 * Declares the session log category, so several source files can share it.
 */
#pragma once

#include <QLoggingCategory>

namespace kavra {
Q_DECLARE_LOGGING_CATEGORY(lcSession)
}
