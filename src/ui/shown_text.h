#pragma once

#include <QString>

namespace kavra {

// The most characters of one text that a widget lays out or draws. Nothing the client says on
// its own runs past a few hundred characters (the rules' paragraphs), and no box shows more
// than a few lines of this; a text from outside (a name, a message, a transfer field, a setting)
// that runs longer is cut here, before any layout: laying out ten megabytes of text without
// blanks held the UI thread for minutes.
inline constexpr qsizetype kMaxShownChars = 2000;

// A text as it is drawn: invisible format and control characters removed, then cut after
// kMaxShownChars characters with an ellipsis ("…"), never inside a surrogate pair. Removed are
// the bidirectional controls (embeddings, overrides, isolates and marks), which would let a
// name or an amount read as another ("\u202e00.01" drawn as "10.00"), the other format
// characters that draw nothing (zero-width space, word joiner, byte order mark, soft hyphen,
// tags) and the control characters but line feed and tab (NUL included). The zero-width
// joiner and non-joiner stay: scripts and emoji need them to join or part their glyphs.
// Stops reading once it has kept kMaxShownChars characters, so a huge text costs little more
// than a short one.
QString shownText(const QString& text);

}  // namespace kavra
