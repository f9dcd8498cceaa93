/*
 * Swaps a game screen for an offline view and back, following the connectivity watcher. The gate
 * keeps both as children of its own size and only toggles their visibility, so the content is not
 * rebuilt when the connection returns. The offline view is either a panel whose Ok text leads to
 * the dashboard or a plain black page.
 */
#include "app/shell/no_internet_screen.h"

#include "app/shell/app_context.h"
#include "app/shell/connectivity_controller.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/image_widget.h"
#include "ui/screen_metrics.h"
#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kavra {

namespace {

class TapText final : public Tappable<TextWidget> {
public:
    TapText(const QString& text, TextStyle style, std::function<void()> onTap)
        : Tappable<TextWidget>(text, std::move(style)) {
        setOnTap(std::move(onTap));
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("ok"));
    }
};

class BlackPage final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

}  // namespace

NoInternetScreen::NoInternetScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("NoInternetScreen"));
    box_ = new ImageWidget(QStringLiteral("assets/bg/close_bg.png"), this);
    auto* column = new QVBoxLayout(box_);
    column->addStretch(1);
    TextStyle title;
    title.weight = 700;
    title.alignment = Qt::AlignCenter;
    column->addWidget(textWidget(QStringLiteral("No Internet Connection"), 22, title));
    TextStyle body;
    body.color = Qt::gray;
    body.alignment = Qt::AlignCenter;
    column->addWidget(
        textWidget(QStringLiteral("Please check your connection and try again."), 16, body));
    TextStyle ok = title;
    // The copy of title carries over weight 700 and centring; only the size differs.
    ok.size = 20;
    column->addWidget(new TapText(QStringLiteral("Ok"), ok, [this] { tapOk(); }), 0,
                      Qt::AlignHCenter);
    column->addStretch(1);
}

void NoInternetScreen::tapOk() {
    // Back to the one lobby: the game screen behind the panel closes (and with it its live
    // connection) instead of staying under a new lobby.
    ctx_.navigator.pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
}

void NoInternetScreen::resizeEvent(QResizeEvent*) {
    const ScreenMetrics& s = screenMetrics();
    // A QRect made from two points includes both corners, hence the adjustment by one. With a
    // width of 1000 and an inset of 250, the points 250 and 750 span 501 pixels, and the
    // adjustment makes it 500.
    box_->setGeometry(
        QRect(QPoint(s.wi(0.25), s.hi(0.15)), QPoint(width() - s.wi(0.25), height() - s.hi(0.15)))
            .adjusted(0, 0, -1, -1));
}

ConnectivityGate::ConnectivityGate(AppContext& ctx, QWidget* content, Offline offline,
                                   QWidget* parent)
    : QWidget(parent), watch_(ctx.services.find<ConnectivityController>()), content_(content) {
    // The gate becomes the parent, so the content is deleted with it and placed in its
    // coordinates.
    content_->setParent(this);
    offline_ = offline == Offline::Panel ? static_cast<QWidget*>(new NoInternetScreen(ctx, this))
                                         : new BlackPage(this);
    if (watch_) connect(watch_, &ConnectivityController::changed, this, &ConnectivityGate::refresh);
    // The watcher signals only when its flag flips, so a gate created while offline needs this
    // first call to show the right view.
    refresh();
}

bool ConnectivityGate::showingContent() const {
    // A null watcher, whether none was found or it has since been destroyed, counts as online.
    return !watch_ || watch_->isConnected();
}

void ConnectivityGate::refresh() {
    const bool online = showingContent();
    content_->setVisible(online);
    offline_->setVisible(!online);
}

void ConnectivityGate::resizeEvent(QResizeEvent*) {
    // Both views are sized, the hidden one included, so a swap needs no further layout.
    content_->setGeometry(rect());
    offline_->setGeometry(rect());
}

}  // namespace kavra
