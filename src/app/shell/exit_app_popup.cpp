/*
 * Builds a yes/no dialog in code, sized from the screen metrics, and opens it through the
 * navigator. Yes runs the caller's callback, while No asks the navigator to close the dialog.
 * ExitAppPopUp supplies the log-out question and its text size.
 */
#include "app/shell/exit_app_popup.h"

#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kavra {

namespace {
constexpr int kButtonHeight = 50;
constexpr double kButtonWidth = 0.2;  // of W
constexpr double kLogOutTextSize = 40;
}  // namespace

ConfirmDialog::ConfirmDialog(AppContext& ctx, const QString& message, double textSize,
                             std::function<void()> onYes, QWidget* parent)
    : QWidget(parent), ctx_(ctx), onYes_(std::move(onYes)) {
    const ScreenMetrics& s = screenMetrics();
    resize(s.wi(0.5), s.hi(0.6));
    // Created before the other children and kept out of the layout, so it lies beneath them. It
    // takes rect() once, which is why resize comes first.
    auto* bg = new ImageWidget(QStringLiteral("assets/bg/close_bg.png"), this);
    bg->setGeometry(rect());
    auto* column = new QVBoxLayout(this);
    TextStyle style;
    style.weight = 900;
    style.alignment = Qt::AlignCenter;
    column->addStretch(1);
    column->addWidget(textWidget(message, textSize, style));
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    auto* yes = new ImageButton(QStringLiteral("assets/button/yes_btn.png"), [this] { tapYes(); });
    auto* no = new ImageButton(QStringLiteral("assets/button/no_btn.png"), [this] { tapNo(); });
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    KeyboardFocus::makeControl(yes, QStringLiteral("Yes"));
    KeyboardFocus::makeControl(no, QStringLiteral("No"));
    // The name for assistive tools is one line: the break in "want to\nLog Out?" becomes a space.
    KeyboardFocus::nameFigure(this, QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                              QAccessible::Dialog);
    // Two buttons of 0.2 W take 0.4 W of the 0.5 W dialog; the stretches share what is left after
    // margins and spacing.
    for (ImageButton* b : {yes, no}) b->setFixedSize(s.wi(kButtonWidth), kButtonHeight);
    row->addStretch(1);
    row->addWidget(yes);
    row->addStretch(1);
    row->addWidget(no);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

void ConfirmDialog::present(AppContext& ctx, ConfirmDialog* dialog) {
    DialogOptions options;
    options.barrier = Barrier::Transparent;
    ctx.navigator.openDialog(dialog, options);
}

// Does not close the dialog itself; that is up to the callback. With an empty callback the tap
// does nothing.
void ConfirmDialog::tapYes() {
    if (onYes_) onYes_();
}

void ConfirmDialog::tapNo() {
    ctx_.navigator.closeDialog(this);
}

ExitAppPopUp::ExitAppPopUp(AppContext& ctx, std::function<void()> onYes, QWidget* parent)
    : ConfirmDialog(ctx, QString::fromLatin1(kMessage), kLogOutTextSize, std::move(onYes), parent) {
    setObjectName(QStringLiteral("ExitAppPopUp"));
}

// The popup is made without a parent and handed to the navigator by present; the returned pointer
// refers to that same popup.
ExitAppPopUp* ExitAppPopUp::open(AppContext& ctx, std::function<void()> onYes) {
    auto* popup = new ExitAppPopUp(ctx, std::move(onYes));
    present(ctx, popup);
    return popup;
}

}  // namespace kavra
