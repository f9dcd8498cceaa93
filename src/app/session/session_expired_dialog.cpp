#include "app/session/session_expired_dialog.h"

#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/session_scope.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace kavra {

namespace {

// An indeterminate circular progress indicator: a green arc turning round.
class ProgressRing final : public QWidget {
public:
    explicit ProgressRing(QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(kSize, kSize);
        auto* spin = new QVariantAnimation(this);
        spin->setStartValue(0.0);
        spin->setEndValue(360.0);
        spin->setLoopCount(-1);
        connect(spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            angle_ = v.toDouble();
            update();
        });
        // Without animations (tests) the ring stands still instead of repainting for ever.
        if (anim::scale() > 0) {
            spin->setDuration(std::max(1, anim::scaledMs(kTurnMs)));
            spin->start();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(76, 175, 80), kStroke, Qt::SolidLine, Qt::RoundCap));
        const QRectF box = QRectF(rect()).adjusted(kStroke, kStroke, -kStroke, -kStroke);
        // Qt counts angles in sixteenths of a degree, counter-clockwise.
        p.drawArc(box, static_cast<int>(-angle_ * 16), 270 * 16);
    }

private:
    static constexpr int kSize = 36;
    static constexpr int kStroke = 4;
    static constexpr int kTurnMs = 1000;
    double angle_ = 0;
};

}  // namespace

SessionExpired::SessionExpired(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("SessionExpired"));
    const ScreenMetrics& s = screenMetrics();
    resize(s.wi(0.4), s.hi(0.5));
    auto* bg = new ImageWidget(QStringLiteral("assets/bg/close_bg.png"), this);
    bg->setGeometry(rect());

    auto* column = new QVBoxLayout(this);
    TextStyle title;
    title.family = QStringLiteral("lora_semi_bold");
    title.weight = 900;
    title.alignment = Qt::AlignCenter;
    TextStyle body;
    body.alignment = Qt::AlignCenter;
    column->addStretch(1);
    column->addWidget(textWidget(QString::fromUtf8(kTitle), s.w(0.022), title));
    column->addWidget(textWidget(QString::fromLatin1(kMessage), 16, body));
    auto* ring = new ProgressRing;
    KeyboardFocus::nameFigure(ring, QStringLiteral("Logging out"), QAccessible::ProgressBar);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    KeyboardFocus::nameFigure(this, QString::fromUtf8(kTitle), QAccessible::Dialog);
    column->addStretch(1);

    ctx_.timers.after(kShowMs, this, [this] {
        if (!ctx_.navigator.isOnStack(this)) return;
        // One more turn of the event loop, so the last frame of the dialog is drawn first.
        ctx_.timers.after(0, this, [this] { expire(); });
    });
}

SessionExpired* SessionExpired::open(AppContext& ctx) {
    auto* dialog = new SessionExpired(ctx);
    DialogOptions options;
    options.barrier = Barrier::Transparent;
    options.dismissible = false;
    ctx.navigator.openDialog(dialog, options);
    return dialog;
}

void SessionExpired::expire() {
    AppContext& ctx = ctx_;
    // The whole session ends, not only the game screen below the dialog: a lobby left under
    // the login screen would still hold the player's page.
    ctx.session.end(ctx, SessionEnd::Expired);
}

}  // namespace kavra
