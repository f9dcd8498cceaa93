/*
 * Gives each call status its fixed text; a value outside the three named ones falls through to
 * "Status.ERROR".
 */
#include "app/net/api_response.h"

namespace kavra {

QString toString(Status status) {
    switch (status) {
        case Status::LOADING:
            return QStringLiteral("Status.LOADING");
        case Status::COMPLETED:
            return QStringLiteral("Status.COMPLETED");
        case Status::ERROR:
            return QStringLiteral("Status.ERROR");
    }
    return QStringLiteral("Status.ERROR");
}

}  // namespace kavra
