#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace kavra {

// "kavra.frames": the window's own frame report, once a second. Switch it on with
// QT_LOGGING_RULES="kavra.frames.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcFrames)
// "kavra.frames.widgets": with the report, which widgets painted how often in each second (the
// busiest first), to find what keeps a screen from resting.
Q_DECLARE_LOGGING_CATEGORY(lcFrameWidgets)

// Counts the frames a window really paints (each repaint of its damaged region, flushed to the
// screen) and how long each took, and reports every second: the frame rate, the median and the
// longest frame, and the whole process's CPU over that second as a share of one core. It lets
// anyone measure a table in the real program, with no benchmark.
class FrameReport : public QObject {
public:
    struct Second {
        int frames = 0;
        double medianMs = 0;  // painting and flushing one frame, wall time
        double maxMs = 0;
        double cpuPercent = 0;  // the process's CPU over the second, % of one core

        QString text() const;
    };
    using Sink = std::function<void(const Second&)>;

    // Follows `window` (a top-level widget); each second goes to `sink`.
    FrameReport(QWidget* window, Sink sink, QObject* parent = nullptr);
    // The report logged under "kavra.frames", when that category's debug output is on; nothing
    // is installed (and nothing costs) otherwise.
    static FrameReport* logIfEnabled(QWidget* window, QObject* parent);

    // The figures of one second's frames (milliseconds each), with the CPU used over `wallMs`.
    static Second summarize(std::vector<double> frameMs, double cpuMs, double wallMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QPointer<QWidget> window_;
    Sink sink_;
    QTimer second_;
    QElapsedTimer wall_;
    double cpuStartMs_ = 0;
    std::vector<double> frames_;
    bool inside_ = false;
    bool countWidgets_ = false;
    QHash<QString, int> painted_;
};

}  // namespace kavra
