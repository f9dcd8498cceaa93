#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kavra {

// What reaches the log, line by line, so that nothing from outside can flood it: every line is
// cut to a bounded length, and a warning that repeats (same category, same shape: the same
// words, whatever the numbers and quoted values in them) passes a number of times per window
// and is then counted instead, the count written before the next one that passes. Debug and
// info lines are only cut: they are off unless asked for, and tools read them whole. The
// application library installs one in front of the process's message handler when it is
// loaded; this class is the decision alone, with time passed in.
class LogLimiter {
public:
    // The longest line written. A diagnostic line of the client's own is a sentence with a few
    // values; past this it quotes something from outside at length (a dropped tick, a
    // five-megabyte number, an id ten megabytes long in a request path).
    static constexpr qsizetype kMaxLineChars = 1000;
    // Lines of one kind written per window; the rest of the window's are counted. Twenty junk
    // ticks a second once wrote 214 MB in 20 s; now a kind writes at most two lines a second.
    static constexpr int kRepeatsPerWindow = 20;
    static constexpr qint64 kWindowMs = 10'000;
    // Lines of one kind share their category and this many leading characters of their shape.
    static constexpr qsizetype kKindChars = 40;
    // Kinds remembered at once; past it the memory starts over (a flood of ever-new lines is
    // still cut per line).
    static constexpr int kMaxKinds = 256;

    // The lines to write for one message at `nowMs` (milliseconds on any steady clock): none
    // when it is counted, else the note of what was counted before it, if any, and the line
    // itself, cut. Only warnings are ever counted.
    QStringList admit(QtMsgType type, const char* category, const QString& message, qint64 nowMs);

    // `message` cut to kMaxLineChars characters, followed by its full length when cut.
    static QString bounded(const QString& message);
    // What lines of one kind share: the message without its digits and with its quoted values
    // emptied, cut to kKindChars characters.
    static QString shape(const QString& message);

private:
    struct Kind {
        qint64 windowStart = 0;
        int written = 0;
        int counted = 0;
    };
    QHash<QString, Kind> kinds_;
};

}  // namespace kavra
