#include "app/games/timer36/timer36_wheel_base.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_log.h"
#include "app/games/timer36/timer36_wheel_look.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"

#include <QPainter>
#include <algorithm>
#include <limits>

namespace kavra {

Timer36WheelBase::Timer36WheelBase(Timers& timers, anim::Clock clock, QWidget* parent)
    : QWidget(parent),
      timers_(timers),
      clock_(std::move(clock)),
      painter_(loadAssetPixmap(QString::fromLatin1(timer36::kWheelPicture))) {}

Timer36WheelBase::~Timer36WheelBase() {
    timers_.cancel(frameTimer_);
}

qint64 Timer36WheelBase::elapsedMs() const {
    if (!started_) return 0;
    const double scale = anim::scale();
    // Without animations a spin is over as soon as it starts.
    if (scale <= 0) return std::numeric_limits<qint32>::max();
    return static_cast<qint64>((clock_() - *started_) / scale);
}

void Timer36WheelBase::start() {
    started_ = clock_();
    stopAt_.reset();
    target_ = 0;
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    if (anim::scale() > 0) frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
    update();
    emit frame();
}

void Timer36WheelBase::stop(int position) {
    if (!timer36::isWheelIndex(position)) {
        qCWarning(lcTimer36) << "wheel stop ignored: position" << position << "is not a pocket";
        return;
    }
    target_ = position;
    // Only the first stop of a spin counts, at the moment it arrived.
    // Without animations the spin is over at once, so the stop counts from its start.
    if (started_ && !stopAt_) stopAt_ = anim::scale() > 0 ? std::max<qint64>(0, elapsedMs()) : 0;
    // A late stop moves a ball already at rest once more: its frames run again.
    if (started_ && frameTimer_ == 0 && anim::scale() > 0 && !settled())
        frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
    update();
    emit frame();
}

bool Timer36WheelBase::moving() const {
    return started_ && !settled();
}

void Timer36WheelBase::onFrame() {
    update();
    emit frame();
    if (settled()) {
        timers_.cancel(frameTimer_);
        frameTimer_ = 0;
    }
}

void Timer36WheelBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render(p);
}

}  // namespace kavra
