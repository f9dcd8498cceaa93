#pragma once

#include <QValidator>

namespace kavra {

// Input filter that turns every edit into capitals. The cursor stays after the same character
// (even where capitals are longer, as "ß" → "SS").
class UpperCaseTextFormatter final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace kavra
