/*
 * Rewrites the text in place and accepts every input, empty included.
 */
#include "ui/upper_case_text_formatter.h"

namespace kavra {

QValidator::State UpperCaseTextFormatter::validate(QString& input, int& pos) const {
    const QString upper = input.toUpper();
    if (upper != input) {
        // For "aß", position 2 becomes 3, the length of "ASS".
        pos = static_cast<int>(input.left(pos).toUpper().size());
        input = upper;
    }
    return Acceptable;
}

}  // namespace kavra
