/*
 * Picks the status and message out of a plain answer's body.
 */
#include "app/games/zozerozid/zozerozid_repositories.h"

namespace kavra {

ZozPlainAnswer ZozPlainAnswer::fromJson(const Json& body) {
    return {json::integer(body, "status"), json::text(body, "message")};
}

}  // namespace kavra
