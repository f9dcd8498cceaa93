/*
 * Builds the help panel once, in the constructor, from the texts in the header, the contact
 * details in the settings and the keyboard map, all sized by the screen metrics of that moment. A
 * later resize refits the background picture and leaves the text sizes alone. A click on a copy
 * icon leads to copyPhone or copyEmail, which read the settings again and then show a notice. The
 * dialog keeps a reference to the context, so the context must outlive it.
 */
#include "app/lobby/dashboard_help_dialog.h"

#include "app/shell/app_context.h"
#include "app/shell/keyboard_map.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/settings.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kavra {

namespace {

constexpr double kWelcomeSize = 0.022;  // of W
constexpr double kLineSize = 0.02;      // of W
constexpr double kHeight = 0.6;         // of H
constexpr double kWidth = 0.5;          // of W
constexpr double kKeysSize = 0.0075;    // of W: the keyboard map's lines

// The copy icon: two overlapping sheets; a click runs the copy.
class CopyIcon final : public Tappable<QWidget> {
public:
    CopyIcon(int size, std::function<void()> onTap) {
        setOnTap(std::move(onTap));
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The icon is drawn on a grid of 24 units, so it scales with the widget: at 48 px wide, u
        // is 2 and the lines are 4 px thick.
        const double u = width() / 24.0;
        p.setPen(QPen(Qt::white, 2 * u));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4 * u, 2 * u, 12 * u, 14 * u), 2 * u, 2 * u);
        // The front sheet is filled, and drawn second, so that it hides the corner of the back
        // sheet beneath it. In the other order both outlines would show through.
        p.setBrush(QColor(20, 28, 60));
        p.drawRoundedRect(QRectF(8 * u, 7 * u, 12 * u, 15 * u), 2 * u, 2 * u);
    }
};

// Leaves the size unset, because callers hand it to textWidget together with this style.
TextStyle lineStyle() {
    TextStyle style;
    style.family = QStringLiteral("lora_semi_bold");
    style.weight = 900;
    style.alignment = Qt::AlignCenter;
    return style;
}

}  // namespace

DashboardHelpDialog::DashboardHelpDialog(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("DashboardHelpDialog"));
    const ScreenMetrics& s = screenMetrics();
    resize(s.wi(kWidth), s.hi(kHeight));
    background_ = new ImageWidget(QStringLiteral("assets/bg/close_bg.png"), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(s.wi(0.03), s.hi(0.04), s.wi(0.03), s.hi(0.04));
    // Equal stretches share out the spare height between the blocks. There is none between the two
    // contact lines, so they stay together as a pair.
    column->addStretch(1);
    column->addWidget(textWidget(QString::fromLatin1(kWelcome), s.w(kWelcomeSize), lineStyle()));
    column->addStretch(1);
    column->addWidget(textWidget(QString::fromLatin1(kAvailability), s.w(kLineSize), lineStyle()));
    column->addStretch(1);
    column->addWidget(contactLine(
        QStringLiteral("Phone: "), ctx.settings.supportPhone, QStringLiteral("copyPhone"),
        [this] { copyPhone(); }, s.w(kLineSize)));
    column->addWidget(contactLine(
        QStringLiteral("Email: "), ctx.settings.supportEmail, QStringLiteral("copyEmail"),
        [this] { copyEmail(); }, s.w(kLineSize)));
    column->addStretch(1);
    column->addWidget(keyboardMapBox(s.w(kKeysSize)));
    column->addStretch(1);
    KeyboardFocus::nameFigure(this, QString::fromLatin1(kWelcome), QAccessible::Dialog);
}

// The box is made without a parent; adding it to the dialog's column gives it one, and with that
// an owner.
QWidget* DashboardHelpDialog::keyboardMapBox(double size) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("keyboardMap"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(1);
    TextStyle keys;
    keys.size = size;
    keys.weight = 700;
    keys.color = QColor(253, 254, 72);
    keys.alignment = Qt::AlignRight | Qt::AlignVCenter;
    keys.maxLines = 1;
    // Starts from the key style so that both columns keep the same size and the one-line limit.
    TextStyle action = keys;
    action.weight = 400;
    action.color = Qt::white;
    action.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int row = 0;
    for (const KeyboardMapLine& line : keyboardMap()) {
        grid->addWidget(textWidget(QString::fromUtf8(line.keys), size, keys), row, 0);
        grid->addWidget(textWidget(QString::fromUtf8(line.action), size, action), row, 1);
        ++row;
    }
    // The action column takes all the spare width, which keeps the right-aligned keys close to
    // their actions.
    grid->setColumnStretch(1, 1);
    KeyboardFocus::nameFigure(box, QStringLiteral("Keyboard map"), QAccessible::Table);
    return box;
}

QWidget* DashboardHelpDialog::contactLine(const QString& label, const QString& value,
                                          const QString& name, std::function<void()> onCopy,
                                          double size) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    TextStyle style = lineStyle();
    style.maxLines = 1;
    auto* text = textWidget(label + value, size, style);
    // Adding 0.5 before the cast rounds to the nearest pixel: a text size of 25.6 gives 30.72, so
    // an icon of 31 px.
    auto* icon = new CopyIcon(static_cast<int>(size * 1.2 + 0.5), std::move(onCopy));
    icon->setObjectName(name);
    // The label must end in one punctuation mark, which is cut off here: "Phone: " is trimmed to
    // "Phone:" and chopped to "Phone", giving "Copy Phone".
    KeyboardFocus::makeControl(icon, QStringLiteral("Copy ") + label.trimmed().chopped(1));
    row->addStretch(1);
    row->addWidget(text);
    row->addWidget(icon);
    row->addStretch(1);
    return line;
}

DashboardHelpDialog* DashboardHelpDialog::open(AppContext& ctx) {
    auto* dialog = new DashboardHelpDialog(ctx);
    DialogOptions options;
    options.barrier = Barrier::Transparent;
    options.dismissible = true;
    ctx.navigator.openDialog(dialog, options);
    return dialog;
}

void DashboardHelpDialog::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The picture is not in the layout, so it has to be fitted by hand, and lowered to stay behind
    // the texts.
    background_->setGeometry(rect());
    background_->lower();
}

void DashboardHelpDialog::copyPhone() {
    QGuiApplication::clipboard()->setText(ctx_.settings.supportPhone);
    Utils::show(QString::fromLatin1(kPhoneCopied), ctx_);
}

void DashboardHelpDialog::copyEmail() {
    QGuiApplication::clipboard()->setText(ctx_.settings.supportEmail);
    Utils::show(QString::fromLatin1(kEmailCopied), ctx_);
}

}  // namespace kavra
