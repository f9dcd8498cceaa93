/*
 * Collects a user name, an amount and a PIN in a dialog and hands the three texts to
 * TransferViewModel. The "Transfer" button and the Enter key both lead to transfer(), which also
 * passes the dialog itself along; the "Close" button asks the navigator to close it. Sizes are
 * worked out once from the screen metrics in the constructor, and afterwards just the background
 * follows a resize by hand.
 */
#include "app/lobby/point_transfer_page.h"

#include "app/lobby/transfer_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/box_button.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"
#include "ui/upper_case_text_formatter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kavra {

namespace {

constexpr double kTitleSize = 0.022;   // of W
constexpr double kLabelSize = 0.013;   // of W
constexpr double kFieldSize = 0.012;   // of W
constexpr double kFieldHeight = 0.06;  // of H
constexpr double kButtonWidth = 0.1;   // of W
// Of H.
constexpr double kButtonHeight = 0.065;
const QColor kCloseRed(0xD3, 0x2F, 0x2F);
const QColor kTransferGreen(0x2E, 0x9D, 0x3A);

// White text in a box with a white border and rounded corners; "•" hides a secret.
QString fieldStyle(int fontPx) {
    // The number 8226 is the decimal code point of the bullet; the style sheet property takes a
    // number, not the character. The font size replaces %1.
    return QStringLiteral(
               "QLineEdit { background: transparent; color: white;"
               " font-family: roboto; font-size: %1px; border: 1px solid white;"
               " border-radius: 8px; padding: 0 10px;"
               " lineedit-password-character: 8226; }")
        .arg(fontPx);
}

TextStyle labelStyle(const ScreenMetrics& s) {
    TextStyle style;
    style.family = QStringLiteral("lora_semi_bold");
    style.size = s.w(kLabelSize);
    style.maxLines = 1;
    return style;
}

}  // namespace

// Fields and buttons are created without a parent; the dialog becomes their parent when their
// layouts join the column layout at the end.
PointTransferPage::PointTransferPage(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("PointTransferPage"));
    const ScreenMetrics& s = screenMetrics();
    background_ = new ImageWidget(QStringLiteral("assets/bg/close_bg.png"), this);

    TextStyle titleStyle;
    titleStyle.family = QStringLiteral("lora_semi_bold");
    titleStyle.weight = 800;
    titleStyle.size = s.w(kTitleSize);
    titleStyle.alignment = Qt::AlignCenter;
    titleStyle.maxLines = 1;

    const auto makeField = [&](const char* name, const char* hint) {
        auto* field = new QLineEdit;
        field->setObjectName(QString::fromLatin1(name));
        field->setPlaceholderText(QString::fromLatin1(hint));
        // The validator is a child of its field and is deleted with it. QLineEdit emits
        // returnPressed only for text its validator accepts, so the validator also decides whether
        // Enter reaches "Transfer".
        field->setValidator(new UpperCaseTextFormatter(field));
        field->setFixedHeight(s.hi(kFieldHeight));
        // Adding 0.5 before the cut to int rounds to the nearest pixel: on a screen 1300 wide,
        // 15.6 becomes 16 and not 15.
        field->setStyleSheet(fieldStyle(static_cast<int>(s.w(kFieldSize) + 0.5)));
        return field;
    };
    userName_ = makeField("toUsername", "Enter Username");
    amount_ = makeField("amount", "Enter Amount");
    // A hint to input methods such as on-screen keyboards; it does not filter what a hardware
    // keyboard types.
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    pin_ = makeField("pin", "Enter Pin");
    // Changes just what is drawn; text() still returns the typed characters, which transfer()
    // depends on.
    pin_->setEchoMode(QLineEdit::Password);
    // The PIN never goes to an input method's history or suggestions.
    pin_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The labels in the grid are separate widgets with no link to the fields, so a screen reader
    // gets the names from here.
    userName_->setAccessibleName(QStringLiteral("To Username"));
    amount_->setAccessibleName(QStringLiteral("Amount"));
    pin_->setAccessibleName(QStringLiteral("Pin"));
    KeyboardFocus::setInitialFocus(userName_);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(s.wi(0.012));
    grid->setVerticalSpacing(s.hi(0.03));
    const TextStyle labels = labelStyle(s);
    grid->addWidget(textWidget(QStringLiteral("To Username :"), labels.size, labels), 0, 0);
    grid->addWidget(userName_, 0, 1);
    grid->addWidget(textWidget(QStringLiteral("Amount:"), labels.size, labels), 1, 0);
    grid->addWidget(amount_, 1, 1);
    grid->addWidget(textWidget(QStringLiteral("Pin:"), labels.size, labels), 2, 0);
    grid->addWidget(pin_, 2, 1);
    // Spare width goes to the fields, while the label column stays as wide as its text needs.
    grid->setColumnStretch(1, 1);

    TextStyle buttonText;
    buttonText.weight = 700;
    buttonText.size = s.w(kLabelSize);
    BoxButton::Look look;
    look.fill = kCloseRed;
    closeButton_ =
        new BoxButton(QStringLiteral("Close"), buttonText, look, [this] { closeDialog(); });
    look.fill = kTransferGreen;
    transferButton_ =
        new BoxButton(QStringLiteral("Transfer"), buttonText, look, [this] { transfer(); });
    // One fixed size for both, so the longer caption does not make its button wider.
    for (BoxButton* b : {closeButton_, transferButton_})
        b->setFixedSize(s.wi(kButtonWidth), s.hi(kButtonHeight));
    // Enter in a field presses "Transfer", as a tap on it would.
    for (QLineEdit* field : {userName_, amount_, pin_})
        connect(field, &QLineEdit::returnPressed, transferButton_,
                [this] { KeyboardFocus::tap(transferButton_); });
    KeyboardFocus::nameFigure(this, QStringLiteral("POINT TRANSFER"), QAccessible::Dialog);
    auto* buttons = new QHBoxLayout;
    // Matching stretches at both ends keep the pair of buttons centred.
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    buttons->addSpacing(s.wi(0.03));
    buttons->addWidget(transferButton_);
    buttons->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(s.wi(0.05), s.hi(0.06), s.wi(0.05), s.hi(0.06));
    column->addWidget(textWidget(QStringLiteral("POINT TRANSFER"), titleStyle.size, titleStyle));
    // This stretch and the one under the grid share the spare height, so the fields sit midway
    // between title and buttons.
    column->addStretch(1);
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(buttons);

    resize(s.wi(kWidth), s.hi(kHeight));
}

// Reads the fields at the moment of the press and passes them on without checking or converting
// them; the amount goes out as text. The dialog is not closed here.
void PointTransferPage::transfer() {
    ctx_.states.get<TransferViewModel>().transferApi(userName_->text(), amount_->text(),
                                                     pin_->text(), ctx_, this);
}

// Goes through the navigator instead of hiding or deleting the widget directly.
void PointTransferPage::closeDialog() {
    ctx_.navigator.closeDialog(this);
}

// The background is not in the layout, so it has to be fitted to the dialog here; lower() keeps it
// behind the fields and buttons.
void PointTransferPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    background_->setGeometry(rect());
    background_->lower();
}

}  // namespace kavra
