/*
 * Copies a text one code point at a time and leaves out the invisible ones it rejects, so the
 * limit counts only the UTF-16 units that are kept.
 */
#include "ui/shown_text.h"

#include <QChar>

namespace kavra {

namespace {

constexpr char16_t kEllipsis = u'\u2026';

bool drawsNothingHarmfully(char32_t c) {
    if (c == u'\n' || c == u'\t') return false;
    // Both are Other_Format, so they must be let through before the category test below.
    if (c == 0x200C || c == 0x200D) return false;  // zero-width non-joiner and joiner
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

}  // namespace

QString shownText(const QString& text) {
    QString out;
    out.reserve(std::min(text.size(), kMaxShownChars + 1));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        if (!drawsNothingHarmfully(c)) {
            // With 1999 units kept, a surrogate pair would make 2001, so the ellipsis follows the
            // 1999 and the pair is dropped whole.
            if (out.size() + units > kMaxShownChars) {
                out.append(QChar(kEllipsis));
                return out;
            }
            out.append(text.constData() + i, units);
        }
        i += units;
    }
    return out;
}

}  // namespace kavra
