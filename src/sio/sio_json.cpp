/*
 * Checks bracket nesting in a flat scan before the JSON library builds anything, and reports bad
 * text as a discarded value instead of an exception.
 */
#include "sio/sio_json.h"

namespace sio {

bool jsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside a string are text and do not count.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // With maxDepth 2, "[[1]]" passes, while the third opener of "[[[" raises depth to
                // 3 and fails.
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}':
                // Unbalanced closers are the parser's to refuse; they must not buy depth.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

Json parseBounded(std::string_view text) {
    if (!jsonDepthWithin(text)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

}  // namespace sio
