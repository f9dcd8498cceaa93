#pragma once

#include <nlohmann/json.hpp>

namespace sio {
// Event arguments keep their key order, like every other JSON value the client puts on the wire.
using Json = nlohmann::ordered_json;
}  // namespace sio
