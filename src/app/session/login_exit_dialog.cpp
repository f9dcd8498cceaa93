#include "app/session/login_exit_dialog.h"

#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/image_widget.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kavra {

namespace {
constexpr int kButtonHeight = 50;
constexpr double kButtonWidth = 0.2;  // of W
}  // namespace

LoginExitDialog::LoginExitDialog(AppContext& ctx, std::function<void()> onYes, QWidget* parent)
    : QWidget(parent), ctx_(ctx), onYes_(std::move(onYes)) {
    setObjectName(QStringLiteral("LoginExitDialog"));
    const ScreenMetrics& s = screenMetrics();
    resize(s.wi(0.5), s.hi(0.6));
    auto* bg = new ImageWidget(QStringLiteral("assets/bg/close_bg.png"), this);
    bg->setGeometry(rect());

    auto* column = new QVBoxLayout(this);
    TextStyle style;
    style.weight = 900;
    style.alignment = Qt::AlignCenter;
    column->addStretch(1);
    column->addWidget(textWidget(QString::fromLatin1(kMessage), s.w(0.022), style));
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    auto* yes = new ImageButton(QStringLiteral("assets/button/yes_btn.png"), [this] { tapYes(); });
    auto* no = new ImageButton(QStringLiteral("assets/button/no_btn.png"), [this] { tapNo(); });
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    for (ImageButton* b : {yes, no}) b->setFixedSize(s.wi(kButtonWidth), kButtonHeight);
    row->addStretch(1);
    row->addWidget(yes);
    row->addStretch(1);
    row->addWidget(no);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

LoginExitDialog* LoginExitDialog::open(AppContext& ctx, std::function<void()> onYes) {
    auto* dialog = new LoginExitDialog(ctx, std::move(onYes));
    DialogOptions options;
    options.barrier = Barrier::Transparent;
    ctx.navigator.openDialog(dialog, options);
    return dialog;
}

void LoginExitDialog::tapYes() {
    if (onYes_) onYes_();
}

void LoginExitDialog::tapNo() {
    ctx_.navigator.closeDialog(this);
}

}  // namespace kavra
