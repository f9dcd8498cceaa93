#include "app/shell/bounded_log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <mutex>

namespace kavra {

QString LogLimiter::bounded(const QString& message) {
    if (message.size() <= kMaxLineChars) return message;
    return message.left(kMaxLineChars) + QStringLiteral("... (%1 characters)").arg(message.size());
}

QString LogLimiter::shape(const QString& message) {
    QString out;
    bool quoted = false;
    bool escaped = false;
    for (const QChar c : message) {
        if (out.size() >= kKindChars) break;
        if (quoted) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            out += c;
        } else if (!c.isDigit()) {
            out += c;
        }
    }
    return out;
}

QStringList LogLimiter::admit(QtMsgType type, const char* category, const QString& message,
                              qint64 nowMs) {
    if (type != QtWarningMsg) return {bounded(message)};
    if (kinds_.size() >= kMaxKinds) kinds_.clear();
    const QString key =
        QLatin1String(category ? category : "") + QLatin1Char('\n') + shape(message);
    Kind& kind = kinds_[key];
    QStringList out;
    if (kind.written == 0 || nowMs - kind.windowStart >= kWindowMs) {
        if (kind.counted > 0) {
            out << QStringLiteral("(%1 more lines like the next one were left out)")
                       .arg(kind.counted);
        }
        kind = Kind{nowMs, 0, 0};
    }
    if (kind.written >= kRepeatsPerWindow) {
        ++kind.counted;
        return {};
    }
    ++kind.written;
    out << bounded(message);
    return out;
}

namespace {

// The process's handler before ours; ours hands every line on to it.
QtMessageHandler g_previous = nullptr;
bool g_installed = false;
std::mutex g_mutex;  // Qt's own threads (audio, network) log too

void boundedHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static LogLimiter limiter;
    static QElapsedTimer clock;
    QStringList lines;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (!clock.isValid()) clock.start();
        lines = limiter.admit(type, context.category, message, clock.elapsed());
    }
    for (const QString& line : lines) {
        if (g_previous)
            g_previous(type, context, line);
        else
            qt_message_output(type, context, line);
    }
}

// Puts the handler before ours back when the library is unloaded: nothing may call into it
// afterwards.
struct Uninstall {
    ~Uninstall() {
        if (!g_installed) return;
        const QtMessageHandler current = qInstallMessageHandler(g_previous);
        if (current != &boundedHandler) qInstallMessageHandler(current);
    }
};
Uninstall g_uninstall;

void installBoundedLog() {
    if (g_installed) return;
    g_installed = true;
    g_previous = qInstallMessageHandler(&boundedHandler);
}

// When the library is loaded into a program whose application object exists, and otherwise as
// soon as it is made.
Q_COREAPP_STARTUP_FUNCTION(installBoundedLog)

}  // namespace

}  // namespace kavra
