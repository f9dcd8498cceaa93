/*
 * Asks the player one question and lets a single answer through. open() builds the dialog and
 * hands it to the navigator; the picture buttons lead to tapYes() and tapNo(), which share
 * answered_, so the first tap decides and later ones do nothing. Yes runs the caller's action and
 * leaves the closing to it, while No closes the dialog itself.
 */
#include "app/games/common/exit_popup.h"

#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kavra::games {

namespace {
constexpr double kWidthW = 0.5;
constexpr double kHeightH = 0.6;
}  // namespace

ExitPopUp::ExitPopUp(AppContext& ctx, ExitPopUpLook look, std::function<void()> onYes,
                     QWidget* parent)
    : QWidget(parent), ctx_(ctx), look_(std::move(look)), onYes_(std::move(onYes)) {
    setObjectName(QStringLiteral("ExitPopUp"));
    const ScreenMetrics& s = screenMetrics();
    resize(s.wi(kWidthW), s.hi(kHeightH));
    auto* bg = new ImageWidget(look_.background, this);
    bg->setGeometry(rect());

    auto* column = new QVBoxLayout(this);
    TextStyle style;
    style.weight = 900;
    style.alignment = Qt::AlignCenter;
    auto* message = textWidget(look_.message, look_.textSize, style);
    message->setObjectName(QStringLiteral("message"));
    column->addStretch(1);
    column->addWidget(message);
    column->addStretch(1);

    auto* yes = new ImageButton(look_.yesPicture, [this] { tapYes(); });
    auto* no = new ImageButton(look_.noPicture, [this] { tapNo(); });
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    KeyboardFocus::makeControl(yes, QStringLiteral("Yes"));
    KeyboardFocus::makeControl(no, QStringLiteral("No"));
    // The message may break over lines on screen; its spoken name has spaces there instead.
    KeyboardFocus::nameFigure(this,
                              QString(look_.message).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                              QAccessible::Dialog);
    for (ImageButton* b : {yes, no}) {
        if (look_.buttonSize) {
            b->setFixedSize(*look_.buttonSize);
        } else {
            // The size is in logical pixels: a 200 x 100 picture with a device pixel ratio of 2
            // gives a 100 x 50 button. A picture that fails to load would give an empty size, so
            // the button then takes a fallback that can still be tapped.
            const QPixmap picture = loadAssetPixmap(b->asset());
            b->setFixedSize(picture.isNull() ? QSize(s.wi(0.12), 50)
                                             : picture.deviceIndependentSize().toSize());
        }
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(yes);
    row->addStretch(1);
    row->addWidget(no);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

ExitPopUp* ExitPopUp::open(AppContext& ctx, ExitPopUpLook look, std::function<void()> onYes) {
    auto* popup = new ExitPopUp(ctx, std::move(look), std::move(onYes));
    DialogOptions options;
    options.barrier = Barrier::Transparent;
    ctx.navigator.openDialog(popup, options);
    return popup;
}

void ExitPopUp::tapYes() {
    // A double tap must not leave twice (the second would run on a closed table).
    if (answered_) return;
    // Set before the action runs, so that a tap arriving during it already finds the question
    // answered.
    answered_ = true;
    if (onYes_) onYes_();
}

void ExitPopUp::tapNo() {
    if (answered_) return;
    answered_ = true;
    ctx_.navigator.closeDialog(this);
}

}  // namespace kavra::games
