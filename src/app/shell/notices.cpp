/*
 * Puts short-lived notice boxes on a shared layer and takes them down by timer. Text and image
 * notices go through place(), which replaces the one of the same kind and starts its time.
 * Captions go through placeCaption() instead and wait in a queue while another is showing; the
 * timer of the one on screen brings up the next. Text and images are also announced to assistive
 * technology, while captions are not.
 */
#include "app/shell/notices.h"

#include "app/shell/app_context.h"
#include "platform/timers.h"
#include "ui/live_region.h"
#include "ui/notice_box.h"
#include "ui/screen_metrics.h"

namespace kavra {

namespace {
const QColor kTextBackdrop(0, 0, 0, 195);
const QColor kDarkBackdrop(0, 0, 0, 204);
}  // namespace

Notices::Notices(QWidget* layer, Timers& timers, QObject* parent)
    : QObject(parent), layer_(layer), timers_(timers) {}

QWidget* Notices::current(Kind kind) const {
    return slots_[index(kind)];
}

// The box disappears at once but is deleted later from the event loop. The flag is cleared even
// when the box has already been destroyed and its pointer is null, so the slot is free again
// either way.
void Notices::removeCurrent(Kind kind) {
    if (QWidget* w = slots_[index(kind)]) {
        w->hide();
        w->deleteLater();
    }
    slots_[index(kind)] = nullptr;
    showing_[index(kind)] = false;
}

void Notices::place(QWidget* notice, Kind kind) {
    if (showing_[index(kind)]) removeCurrent(kind);
    // Without a layer the notice would get no parent to free it, so it is deleted here.
    if (!layer_) {
        delete notice;
        return;
    }
    notice->setParent(layer_);
    QSize size = notice->size();
    // An image keeps the size showImage() gave it; other notices take their size hint, cut to the
    // layer. A 200 by 40 text in an 800 by 600 layer lands at left 300, top 280.
    if (kind != Kind::Image) size = notice->sizeHint().boundedTo(layer_->size());
    // A caption sits at three quarters of the height, the others in the middle.
    const int top = kind == Kind::Caption ? layer_->height() * 3 / 4 - size.height() / 2
                                          : (layer_->height() - size.height()) / 2;
    notice->setGeometry(QRect(QPoint((layer_->width() - size.width()) / 2, top), size));
    notice->show();
    notice->raise();
    slots_[index(kind)] = notice;
    showing_[index(kind)] = true;
    timers_.after(kDurationMs, this, [this, kind] { removeCurrent(kind); });
}

void Notices::announce(const QString& words) {
    if (LiveRegion* live = LiveRegion::of(layer_)) live->announce(words);
}

void Notices::showText(const QString& message) {
    place(new TextNoticeBox(message, kTextBackdrop), Kind::Text);
    announce(message);
}

void Notices::showDarkText(const QString& message) {
    place(new TextNoticeBox(message, kDarkBackdrop), Kind::DarkText);
    announce(message);
}

void Notices::showCaption(const QString& message) {
    const auto* shown = qobject_cast<TextNoticeBox*>(current(Kind::Caption));
    // The newest caption is the one compared: the last in the queue or, with an empty queue, the
    // one on screen. With A showing and B waiting, another B is dropped but another A is queued.
    // With neither, the text is empty, so an empty message shows nothing.
    const QString last = !waitingCaptions_.empty() ? waitingCaptions_.back().text
                         : shown                   ? shown->text()
                                                   : QString();
    if (message == last) return;
    if (!isShowing(Kind::Caption)) return placeCaption(message);
    if (waitingCaptions_.size() >= kMaxWaitingCaptions) return;
    // The timer finds its entry by id, because positions shift as the front is taken and the same
    // text can wait twice. If the caption has been shown by then, no id matches and nothing
    // happens.
    const quint64 id = nextCaptionId_++;
    waitingCaptions_.push_back({message, id});
    timers_.after(kCaptionWaitMs, this, [this, id] {
        // Still waiting: the table has moved on past it.
        for (auto it = waitingCaptions_.begin(); it != waitingCaptions_.end(); ++it)
            if (it->id == id) {
                waitingCaptions_.erase(it);
                return;
            }
    });
}

void Notices::placeCaption(const QString& message) {
    if (!layer_) return;
    auto* box = new TextNoticeBox(message, kTextBackdrop, layer_);
    // Asked anew for each caption, so the position follows the callback's current answer.
    const QRect place = captionPlace_ ? captionPlace_() : QRect();
    QRect shown;
    if (place.isEmpty()) {
        const QSize size = box->sizeHint().boundedTo(layer_->size());
        shown = QRect(QPoint((layer_->width() - size.width()) / 2,
                             layer_->height() * 3 / 4 - size.height() / 2),
                      size);
    } else {
        // The box is sized for the width of the place and capped to its rectangle, then centred in
        // it.
        shown = QRect(QPoint(), box->sizeFor(place.width()).boundedTo(place.size()));
        shown.moveCenter(place.center());
    }
    box->setGeometry(shown);
    box->show();
    box->raise();
    slots_[index(Kind::Caption)] = box;
    showing_[index(Kind::Caption)] = true;
    QPointer<QWidget> mine(box);
    // The timer removes its own box and no other, unlike the one in place(). It then starts the
    // next caption, which starts its own timer, so the queue drains one by one. Of four different
    // captions sent together, three appear at 0, 2 and 4 seconds; the fourth would be due at 6 and
    // is dropped at 5.
    timers_.after(kDurationMs, this, [this, mine] {
        if (mine && slots_[index(Kind::Caption)] == mine) removeCurrent(Kind::Caption);
        if (waitingCaptions_.empty() || isShowing(Kind::Caption)) return;
        // Copied out first, since pop_front() destroys the entry.
        const QString next = waitingCaptions_.front().text;
        waitingCaptions_.pop_front();
        placeCaption(next);
    });
}

void Notices::showImage(const QString& assetPath) {
    auto* box = new ImageNoticeBox(assetPath);
    box->resize(screenMetrics().wi(0.5), screenMetrics().wi(0.06));
    place(box, Kind::Image);
    // A picture says its words only to the eye; a screen reader reads its name.
    announce(pictureWords(assetPath));
}

void Utils::show(const QString& message, AppContext& ctx) {
    ctx.notices.showText(message);
}
void Utils::showImage(const QString& assetPath, AppContext& ctx) {
    ctx.notices.showImage(assetPath);
}
void DarkUtils::show(const QString& message, AppContext& ctx) {
    ctx.notices.showDarkText(message);
}

}  // namespace kavra
