#include "platform/frame_beat.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <chrono>

namespace kavra {

FrameBeat& FrameBeat::instance() {
    static QPointer<FrameBeat> beat;
    if (!beat) beat = new FrameBeat(QCoreApplication::instance());
    return *beat;
}

qint64 FrameBeat::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FrameBeat::FrameBeat(QObject* parent) : QObject(parent) {
    timer_.setInterval(kMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameBeat::onTimeout);
}

void FrameBeat::follow(QObject* context, std::function<void()> fn) {
    leave(context);
    connect(this, &FrameBeat::beat, context, std::move(fn));
    if (!timer_.isActive()) timer_.start();
}

void FrameBeat::leave(QObject* context) {
    disconnect(this, &FrameBeat::beat, context, nullptr);
}

void FrameBeat::onTimeout() {
    // Nobody left to step (the last follower left or was destroyed): the beat rests.
    if (!isSignalConnected(QMetaMethod::fromSignal(&FrameBeat::beat))) {
        timer_.stop();
        return;
    }
    emit beat();
}

}  // namespace kavra
