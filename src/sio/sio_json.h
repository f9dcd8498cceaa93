#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace sio {
// Event arguments keep their key order, like every other JSON value the client puts on the wire.
using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects accepted in JSON from outside, REST answers and
// live events alike. The deepest value the client reads is a list of records holding a list of
// records (four levels); 64 leaves the servers ample room. The JSON library parses without
// recursion, but it copies, compares, prints and grows objects recursively, so a value nested
// tens of thousands deep (a few hundred kilobytes of brackets) would run the stack out in any
// of those, long after the parse; the bound keeps every such walk a few kilobytes of stack.
inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in `text` opens deeper than `maxDepth`. A single pass over the
// bytes that minds strings and escapes and keeps one counter: it never recurses. Text that is
// not JSON may pass; the parser refuses it then.
bool jsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses JSON from outside: nesting is checked first, so that nothing too deep is ever built.
// Discarded (is_discarded()) when the text is not JSON or nests deeper than kMaxJsonDepth.
Json parseBounded(std::string_view text);
}  // namespace sio
