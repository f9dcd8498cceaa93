#include "app/lobby/wallet_page_frame.h"

#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/box_button.h"
#include "ui/image_widget.h"
#include "ui/text_widget.h"

namespace kavra {

namespace {

const QColor kOrange(0xCD, 0x85, 0x00);
constexpr double kBackTextSize = 0.5;  // of the button's height

}  // namespace

BoxButton* makeBackButton(QWidget* parent) {
    TextStyle style;
    style.family = QStringLiteral("lora_bold");
    BoxButton::Look look;
    look.fill = kOrange;
    look.radius = 0;
    look.padding = {};
    look.textHeightFraction = kBackTextSize;
    auto* button = new BoxButton(QStringLiteral("Back"), style, look, nullptr, parent);
    button->setObjectName(QStringLiteral("backButton"));
    return button;
}

WalletPageFrame::WalletPageFrame(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      background_(new ImageWidget(QString::fromLatin1(kBackground), this)),
      back_(makeBackButton(this)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    back_->setOnTap([this] { closePage(); });
}

void WalletPageFrame::closePage() {
    // Only the page on top closes: a second tap that lands while this page is already on its
    // way out must not take the page below with it.
    if (ctx_.navigator.topPage() == this) ctx_.navigator.pop();
}

void WalletPageFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A page covers the window, so its own size is the screen size.
    ScreenMetrics s;
    s.update(QSizeF(size()));
    background_->setGeometry(rect());
    back_->setGeometry(0, 0, s.wi(kBackWidth), s.hi(kBackHeight));
    layoutContent(s, back_->geometry().bottom() + 1);
}

}  // namespace kavra
