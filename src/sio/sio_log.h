#pragma once

#include <QLoggingCategory>

namespace sio {
// Every diagnostic of the Socket.IO client goes to the category "kavra.sio".
Q_DECLARE_LOGGING_CATEGORY(lcSio)
}  // namespace sio
