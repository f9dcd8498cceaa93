#include "sio/sio_log.h"

namespace sio {
Q_LOGGING_CATEGORY(lcSio, "kavra.sio", QtInfoMsg)
}  // namespace sio
