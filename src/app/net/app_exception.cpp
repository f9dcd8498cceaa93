/*
 * Supplies the fixed text for each failure kind; toString() adds no separator, so BadRequest with
 * message "x" reads "Invalid Requestx".
 */
#include "app/net/app_exception.h"

namespace kavra {

QString AppException::prefix() const {
    switch (kind_) {
        case Kind::FetchData:
            return QStringLiteral("Error During Communication");
        case Kind::BadRequest:
            return QStringLiteral("Invalid Request");
        case Kind::Unauthorised:
            return QStringLiteral("Unauthorised Request");
    }
    return {};
}

}  // namespace kavra
