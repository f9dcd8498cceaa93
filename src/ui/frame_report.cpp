/*
 * Times a window's repaints and sums them up about once a second for a sink. The event filter
 * collects frame times between timer ticks, and report() turns them into a Second together with
 * the CPU time used, then starts afresh. With the widget category enabled, it also tallies paint
 * events by widget and logs the busiest.
 */
#include "ui/frame_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <ctime>

namespace kavra {

// The warning threshold keeps debug output off until logging rules enable it, and logIfEnabled()
// then creates no reporter at all.
Q_LOGGING_CATEGORY(lcFrames, "kavra.frames", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFrameWidgets, "kavra.frames.widgets", QtWarningMsg)

namespace {

// Sums the CPU time of all the process's threads, so the percentage derived from it can exceed
// 100.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

QString FrameReport::Second::text() const {
    return QStringLiteral("%1 frames/s, paint median %2 ms, max %3 ms, cpu %4 % of a core")
        .arg(frames)
        .arg(medianMs, 0, 'f', 2)
        .arg(maxMs, 0, 'f', 2)
        .arg(cpuPercent, 0, 'f', 1);
}

FrameReport::FrameReport(QWidget* window, Sink sink, QObject* parent)
    : QObject(parent), window_(window), sink_(std::move(sink)) {
    window_->installEventFilter(this);
    // Read once here: enabling the category later has no effect on this reporter. The filter then
    // goes on the application, because paint events of other widgets don't pass through the
    // window's own filter.
    countWidgets_ = lcFrameWidgets().isDebugEnabled();
    if (countWidgets_) QCoreApplication::instance()->installEventFilter(this);
    second_.setInterval(1000);
    second_.setTimerType(Qt::PreciseTimer);
    connect(&second_, &QTimer::timeout, this, &FrameReport::report);
    wall_.start();
    cpuStartMs_ = processCpuMs();
    second_.start();
}

FrameReport* FrameReport::logIfEnabled(QWidget* window, QObject* parent) {
    if (!window || !lcFrames().isDebugEnabled()) return nullptr;
    return new FrameReport(
        window, [](const Second& s) { qCDebug(lcFrames).noquote() << s.text(); }, parent);
}

FrameReport::Second FrameReport::summarize(std::vector<double> frameMs, double cpuMs,
                                           double wallMs) {
    Second s;
    s.frames = static_cast<int>(frameMs.size());
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        // For an even count this is the upper of the two middle values: with 4 frames, index 2,
        // the third smallest.
        s.medianMs = frameMs[frameMs.size() / 2];
        s.maxMs = frameMs.back();
    }
    // 250 ms of CPU time over 1000 ms of wall time gives 25.
    s.cpuPercent = wallMs > 0 ? 100 * cpuMs / wallMs : 0;
    return s;
}

bool FrameReport::eventFilter(QObject* watched, QEvent* event) {
    if (countWidgets_ && event->type() == QEvent::Paint) {
        const char* type = watched->metaObject()->className();
        const QString name = watched->objectName();
        ++painted_[name.isEmpty() ? QString::fromLatin1(type)
                                  : QStringLiteral("%1 \"%2\"").arg(QLatin1String(type), name)];
    }
    // A frame is the window's update request: its damaged region painted and flushed. The
    // filter delivers the request itself, so that it can time it whole, and swallows the
    // original.
    if (event->type() != QEvent::UpdateRequest || inside_ || watched != window_)
        return QObject::eventFilter(watched, event);
    // sendEvent() runs the event filters again; the flag lets that nested request through to the
    // window instead of timing it and sending it without end.
    inside_ = true;
    QElapsedTimer frame;
    frame.start();
    QCoreApplication::sendEvent(watched, event);
    frames_.push_back(static_cast<double>(frame.nsecsElapsed()) / 1e6);
    inside_ = false;
    return true;
}

void FrameReport::report() {
    const double cpu = processCpuMs();
    // The measured span is used, not the nominal 1000 ms, since a busy event loop can delay the
    // tick.
    const double wall = static_cast<double>(wall_.restart());
    const Second s = summarize(std::move(frames_), cpu - cpuStartMs_, wall);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before the next
    // second's frames arrive.
    frames_.clear();
    cpuStartMs_ = cpu;
    if (sink_) sink_(s);
    if (countWidgets_ && !painted_.isEmpty()) {
        std::vector<std::pair<int, QString>> busiest;
        for (auto it = painted_.cbegin(); it != painted_.cend(); ++it)
            busiest.emplace_back(it.value(), it.key());
        // Sorting through reverse iterators puts the highest counts first; equal counts fall in
        // descending name order.
        std::sort(busiest.rbegin(), busiest.rend());
        QStringList parts;
        for (size_t i = 0; i < std::min<size_t>(busiest.size(), 6); ++i)
            parts << QStringLiteral("%1 %2").arg(busiest[i].second).arg(busiest[i].first);
        qCDebug(lcFrameWidgets).noquote() << parts.join(QLatin1String(", "));
        painted_.clear();
    }
}

}  // namespace kavra
