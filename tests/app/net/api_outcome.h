#pragma once

#include "app/net/api_result.h"

#include <QString>

namespace kavra::test {

// Whether a format failure's line carries what was wrong with the answer, or only its kind.
enum class FormatDetail { Hidden, Shown };

// One readable line per failure, so that table rows state what the caller receives:
// "app:<exception text form>", "timeout", "other", or "format" (with ":<detail>" when shown).
inline QString failureText(const ApiFailure& f, FormatDetail detail) {
    switch (f.kind) {
        case ApiFailure::Kind::App:
            return QStringLiteral("app:") + f.toString();
        case ApiFailure::Kind::Timeout:
            return QStringLiteral("timeout");
        case ApiFailure::Kind::Format:
            return detail == FormatDetail::Shown ? QStringLiteral("format:") + f.detail
                                                 : QStringLiteral("format");
        case ApiFailure::Kind::Other:
            return QStringLiteral("other");
    }
    return {};
}

}  // namespace kavra::test
