#include "ui/route_stack.h"

#include "ui/anim/animation_scale.h"
#include "ui/keyboard_focus.h"
#include "ui/live_region.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace kavra {

namespace {

// Unscaled lengths; runPopUp passes them through anim::scaledMs, which can bring them down to
// zero.
constexpr int kPopUpOpenMs = 250;
constexpr int kPopUpCloseMs = 350;
const QColor kDimmedBarrier(0, 0, 0, 138);

// Paints a snapshot of a page while it pops up or away: the page fades with the route's
// progress and scales along the curve.
class PopUpOverlay final : public QWidget {
public:
    PopUpOverlay(QWidget* parent, QPixmap snapshot)
        : QWidget(parent), snapshot_(std::move(snapshot)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setProgress(double opacity, double scale) {
        opacity_ = opacity;
        scale_ = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Only the opacity is clamped; the scale may pass 1, which gives the curve its overshoot.
        p.setOpacity(std::clamp(opacity_, 0.0, 1.0));
        const QPointF c = rect().center();
        // Moving to the centre and back makes the picture grow from its middle rather than from
        // its top-left corner.
        p.translate(c);
        p.scale(scale_, scale_);
        p.translate(-c);
        p.drawPixmap(rect(), snapshot_);
    }

private:
    QPixmap snapshot_;
    double opacity_ = 0;
    double scale_ = 0;
};

}  // namespace

// The full-window layer under a dialog's content: dims (or not) and closes the dialog on a tap
// outside when the dialog allows it.
class RouteStack::Barrier final : public QWidget {
public:
    Barrier(RouteStack* stack, QWidget* content, const DialogOptions& options)
        : QWidget(stack), stack_(stack), content_(content), options_(options) {
        // The content becomes the barrier's child, so hiding or deleting the barrier takes the
        // dialog with it. Changing the parent also hides the content, which is why openDialog
        // shows it again.
        content->setParent(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (options_.barrier != kavra::Barrier::Dimmed) return;
        QPainter p(this);
        p.fillRect(rect(), kDimmedBarrier);
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        // A press that the content leaves unhandled also arrives here, so the position has to be
        // tested.
        pressedOutside_ = !(content_ && content_->geometry().contains(e->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        const bool outside = !(content_ && content_->geometry().contains(e->position().toPoint()));
        // Both press and release must fall outside, so a drag that starts in the dialog and ends
        // beyond it doesn't close it.
        if (pressedOutside_ && outside && options_.dismissible && content_)
            stack_->closeDialog(content_);
        pressedOutside_ = false;
    }

private:
    RouteStack* stack_;
    QPointer<QWidget> content_;
    DialogOptions options_;
    bool pressedOutside_ = false;
};

RouteStack::RouteStack(QWidget* parent) : QWidget(parent) {
    // The keys go to the page or dialog on top (see settleFocus), and a click on a page's
    // empty part leaves the focus where it was: a field keeps its caret.
    setFocusPolicy(Qt::NoFocus);
    noticeLayer_ = new QWidget(this);
    noticeLayer_->setObjectName(QStringLiteral("noticeLayer"));
    noticeLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    noticeLayer_->setAttribute(Qt::WA_TranslucentBackground);
    noticeLayer_->show();
    KeyboardFocus::install();
    liveRegion_ = new LiveRegion(this);
    liveRegion_->move(0, 0);
    liveRegion_->show();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { noteFocus(now); });
}

RouteStack::~RouteStack() {
    // The pages go with the stack's widget part, and the focus moves as they go: none of that
    // may reach this stack when it is no longer one.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void RouteStack::pushPage(QWidget* page, const QString& name, Transition transition) {
    page->setParent(this);
    Entry e;
    e.widget = page;
    e.name = name;
    e.transition = transition;
    // A page popping up starts as not opaque, which keeps the page under it visible until the
    // animation is done.
    e.opaque = transition == Transition::None;
    entries_.push_back(e);
    page->setGeometry(rect());
    restack();
    if (transition == Transition::PopUp) {
        QPointer<QWidget> guard = page;
        runPopUp(page, true, [this, guard] {
            // The entry is looked up again by its widget, because the list may have changed while
            // the animation ran. With a zero duration this runs at once, before stackChanged is
            // emitted.
            for (Entry& en : entries_)
                if (en.widget == guard) en.opaque = true;
            restack();
        });
    }
    emit stackChanged();
}

// Dialogs above the top page go with it: A, B, dialog becomes A, then the new page. Nothing is
// animated, and the signal is emitted once, by pushPage.
void RouteStack::replaceTopPage(QWidget* page, const QString& name) {
    while (!entries_.empty() && entries_.back().isDialog) removeAt(entries_.size() - 1, false);
    if (!entries_.empty()) removeAt(entries_.size() - 1, false);
    pushPage(page, name);
}

void RouteStack::clearAndPush(QWidget* page, const QString& name) {
    while (!entries_.empty()) removeAt(entries_.size() - 1, false);
    pushPage(page, name);
}

// Pages are counted apart from dialogs so that the last page stays: with one page and a dialog,
// the first call closes the dialog and the next returns false.
bool RouteStack::popTop() {
    if (entries_.empty()) return false;
    const Entry& top = entries_.back();
    if (!top.isDialog) {
        int pages = 0;
        for (const Entry& e : entries_) pages += e.isDialog ? 0 : 1;
        if (pages <= 1) return false;
    }
    removeAt(entries_.size() - 1, true);
    emit stackChanged();
    return true;
}

// Searches from the top down and also finds a dialog that isn't topmost. Content not on the stack
// changes nothing and emits nothing.
void RouteStack::closeDialog(QWidget* content) {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].isDialog && entries_[i].content == content) {
            removeAt(i, false);
            emit stackChanged();
            return;
        }
    }
}

void RouteStack::openDialog(QWidget* content, const DialogOptions& options) {
    auto* barrier = new Barrier(this, content, options);
    Entry e;
    e.widget = barrier;
    e.content = content;
    e.isDialog = true;
    e.opaque = false;
    e.options = options;
    entries_.push_back(e);
    barrier->setGeometry(rect());
    placeDialog(entries_.back());
    content->show();
    barrier->show();
    restack();
    emit stackChanged();
}

// A page may consume the request through its BackHandler. A dialog on top is closed without asking
// the page below, and its dismissible option isn't consulted.
void RouteStack::requestBack() {
    if (entries_.empty()) return;
    Entry& top = entries_.back();
    if (!top.isDialog) {
        if (auto* handler = dynamic_cast<BackHandler*>(top.widget.data());
            handler && handler->onBackRequested())
            return;
    }
    popTop();
}

QStringList RouteStack::pageNames() const {
    QStringList names;
    for (const Entry& e : entries_)
        if (!e.isDialog) names << e.name;
    return names;
}

QWidget* RouteStack::topPage() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (!it->isDialog) return it->widget;
    return nullptr;
}

QList<QWidget*> RouteStack::dialogs() const {
    QList<QWidget*> out;
    for (const Entry& e : entries_)
        if (e.isDialog && e.content) out << e.content;
    return out;
}

bool RouteStack::isOnStack(const QWidget* w) const {
    for (const Entry& e : entries_)
        if (e.widget == w || e.content == w) return true;
    return false;
}

void RouteStack::removeAt(size_t index, bool animate) {
    // Copied before the erase, which would leave a reference into the list dangling.
    Entry e = entries_[index];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    QPointer<QWidget> w = e.widget;
    if (!w) return;
    if (animate && !e.isDialog && e.transition == Transition::PopUp && anim::scale() > 0) {
        // The page under it shows through while this one scales away.
        restack();
        // restack() has just raised the remaining entries, so the leaving page must be lifted
        // above them again, and the notice layer above it.
        w->raise();
        noticeLayer_->raise();
        runPopUp(w, false, [w] {
            if (w) w->deleteLater();
        });
        return;
    }
    w->hide();
    // Deletion is deferred because the call may come from an event handler of the widget being
    // removed.
    w->deleteLater();
    restack();
}

void RouteStack::placeDialog(Entry& e) {
    if (!e.content) return;
    // The size hint serves only until the content has a size; later relayouts start from the size
    // it was last given. Without a placement function it is centred: 300x200 in an 800x600 stack
    // lands at (250, 200).
    const QSize content = e.content->size().isEmpty() ? e.content->sizeHint() : e.content->size();
    QRect r =
        e.options.placement
            ? e.options.placement(size(), content)
            : QRect(QPoint((width() - content.width()) / 2, (height() - content.height()) / 2),
                    content);
    e.content->setGeometry(r);
}

void RouteStack::restack() {
    // Everything under the topmost opaque page is hidden, so it costs nothing to paint.
    bool covered = false;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->widget) continue;
        it->widget->setVisible(!covered);
        if (!it->isDialog && it->opaque) covered = true;
    }
    for (Entry& e : entries_)
        if (e.widget) e.widget->raise();
    noticeLayer_->raise();
    if (!settlePending_) {
        settlePending_ = true;
        QTimer::singleShot(0, this, [this] {
            settlePending_ = false;
            settleFocus();
        });
    }
}

QWidget* RouteStack::topEntry() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->widget) return it->widget;
    return nullptr;
}

namespace {

bool tabStop(const QWidget* w, const QWidget* within) {
    return w && w != within && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
           w->isVisibleTo(within) && within->isAncestorOf(w);
}

// The entry's controls in the focus chain's order (the order they were made in, unless a
// screen set another).
QList<QWidget*> tabStops(QWidget* entry) {
    QList<QWidget*> out;
    if (!entry) return out;
    for (QWidget* w = entry->nextInFocusChain(); w && w != entry; w = w->nextInFocusChain())
        if (tabStop(w, entry)) out << w;
    return out;
}

}  // namespace

void RouteStack::noteFocus(QWidget* now) {
    // Only the player's moves in the entry on top count: while entries come and go, Qt hands
    // the focus on by itself, to whatever comes next in its chain.
    if (!now || !settledOn_) return;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->widget && it->widget == settledOn_ &&
            (it->widget == now || it->widget->isAncestorOf(now))) {
            it->lastFocus = now;
            return;
        }
    }
}

void RouteStack::settleFocus() {
    if (entries_.empty() || !isVisible()) return;
    Entry* top = nullptr;
    for (auto it = entries_.rbegin(); it != entries_.rend() && !top; ++it)
        if (it->widget) top = &*it;
    if (!top || !top->widget->isVisible()) return;
    QWidget* entry = top->widget;
    QWidget* focus = QApplication::focusWidget();
    // An entry that was on top already keeps its focus; one that just came to the top gets
    // its own, whatever Qt gave the focus to when it was shown.
    const bool cameUp = settledOn_ != entry;
    settledOn_ = entry;
    if (!cameUp && focus && (focus == entry || entry->isAncestorOf(focus))) return;
    QWidget* to = nullptr;
    if (top->lastFocus && tabStop(top->lastFocus, entry)) to = top->lastFocus;
    if (!to) {
        const QList<QWidget*> stops = tabStops(entry);
        for (QWidget* w : entry->findChildren<QWidget*>())
            if (KeyboardFocus::isInitialFocus(w) && w->isVisibleTo(entry) && w->isEnabled()) {
                to = w;
                break;
            }
        if (!to && !stops.isEmpty()) to = stops.first();
    }
    // A page without controls still takes the keys (Escape goes back).
    if (!to) to = top->content ? top->content.data() : entry;
    to->setFocus(Qt::OtherFocusReason);
}

bool RouteStack::focusNextPrevChild(bool next) {
    QWidget* entry = topEntry();
    if (!entry) return QWidget::focusNextPrevChild(next);
    const QList<QWidget*> stops = tabStops(entry);
    if (stops.isEmpty()) return true;
    QWidget* focus = QApplication::focusWidget();
    qsizetype at = stops.indexOf(focus);
    if (at < 0) {
        // From a widget that is not a stop itself (the page, a board's inner part), the next
        // stop after it in the chain.
        at = next ? -1 : stops.size();
        if (focus && entry->isAncestorOf(focus)) {
            for (QWidget* w = focus->nextInFocusChain(); w && w != focus;
                 w = w->nextInFocusChain()) {
                const qsizetype i = stops.indexOf(w);
                if (i >= 0) {
                    at = next ? i - 1 : i;
                    break;
                }
            }
        }
    }
    const qsizetype n = stops.size();
    const qsizetype to = ((next ? at + 1 : at - 1) % n + n) % n;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void RouteStack::relayout() {
    for (Entry& e : entries_) {
        if (!e.widget) continue;
        e.widget->setGeometry(rect());
        if (e.isDialog) placeDialog(e);
    }
    noticeLayer_->setGeometry(rect());
}

void RouteStack::resizeEvent(QResizeEvent*) {
    relayout();
}

void RouteStack::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        requestBack();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void RouteStack::runPopUp(QWidget* page, bool opening, std::function<void()> done) {
    const int duration = anim::scaledMs(opening ? kPopUpOpenMs : kPopUpCloseMs);
    // With nothing to animate, done() runs before this method returns, so callers must have their
    // entries in order beforehand.
    if (duration <= 0 || size().isEmpty()) {
        if (!opening) page->hide();
        done();
        return;
    }
    page->setGeometry(rect());
    // The snapshot is taken at the final geometry and before the page is hidden; the frames then
    // redraw this picture instead of the page.
    auto* overlay = new PopUpOverlay(this, page->grab());
    overlay->setGeometry(rect());
    page->hide();
    overlay->show();
    overlay->raise();
    noticeLayer_->raise();
    auto* anim = new QVariantAnimation(overlay);
    anim->setDuration(duration);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    const QEasingCurve curve(opening ? QEasingCurve::OutBack : QEasingCurve::InBack);
    QPointer<QWidget> guard = page;
    connect(anim, &QVariantAnimation::valueChanged, overlay,
            [overlay, curve, opening](const QVariant& v) {
                const double t = v.toDouble();
                const double progress =
                    opening ? t : 1.0 - t;  // the route's progress, 1 when fully open
                // Closing mirrors opening: 1 - InBack(t) equals OutBack(1 - t), so a quarter into
                // closing the page has the scale and opacity it had three quarters into opening.
                const double eased =
                    opening ? curve.valueForProgress(t) : 1.0 - curve.valueForProgress(t);
                overlay->setProgress(progress, eased);
            });
    connect(anim, &QVariantAnimation::finished, this,
            [this, overlay, guard, opening, done = std::move(done)] {
                // Deferred because the animation emitting this signal is the overlay's child.
                overlay->deleteLater();
                // The page may have been removed or deleted during the animation, so it is shown
                // only if it is still on the stack. The restack() after done() then hides it again
                // if an opaque page covers it.
                if (guard && opening && isOnStack(guard)) guard->show();
                done();
                restack();
            });
    anim->start();
}

}  // namespace kavra
