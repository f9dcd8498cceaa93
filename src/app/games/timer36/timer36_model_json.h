#pragma once

#include "app/net/json_records.h"

namespace kavra::timer36 {

using json::anyMember;
using json::orNull;
using json::recordArray;
using json::recordList;

}  // namespace kavra::timer36
