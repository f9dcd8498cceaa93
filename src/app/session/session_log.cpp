#include "app/session/session_log.h"

namespace kavra {
Q_LOGGING_CATEGORY(lcSession, "kavra.session", QtInfoMsg)
}
