#include "app/lobby/dashboard_menu.h"

#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/image_widget.h"
#include "ui/screen_metrics.h"
#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace kavra {

namespace {

const QColor kEntryColour(253, 254, 72);
constexpr double kWidth = 0.12;       // of W
constexpr double kTop = 0.10;         // of H
constexpr double kRight = 0.08;       // of W
constexpr double kEntrySize = 0.017;  // of W
constexpr int kPaddingX = 10;
constexpr int kPaddingY = 16;
constexpr int kEntryGap = 6;

// One entry: its title, which runs the entry's action when clicked.
class MenuEntry final : public Tappable<TextWidget> {
public:
    MenuEntry(const QString& title, TextStyle style, std::function<void()> action)
        : Tappable<TextWidget>(title, std::move(style)) {
        setOnTap(std::move(action));
        setCursor(Qt::PointingHandCursor);
    }
};

}  // namespace

DashboardMenu::DashboardMenu(std::vector<Entry> entries, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)) {
    setObjectName(QStringLiteral("DashboardMenu"));
    const ScreenMetrics& s = screenMetrics();
    background_ = new ImageWidget(QStringLiteral("assets/bg/close_bg.png"), this);

    TextStyle style;
    style.family = QStringLiteral("lora_bold");
    style.color = kEntryColour;
    // A long title wraps onto a second line rather than losing its end.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    column->setSpacing(kEntryGap);
    for (const Entry& e : entries_) {
        style.size = s.w(kEntrySize);
        auto* label = new MenuEntry(e.title, style, e.action);
        label->setObjectName(e.title);
        labels_.push_back(label);
        column->addWidget(label);
    }
    const int width = s.wi(kWidth);
    resize(width, hasHeightForWidth() ? heightForWidth(width) : sizeHint().height());
}

DashboardMenu* DashboardMenu::open(AppContext& ctx, std::vector<Entry> entries) {
    auto* menu = new DashboardMenu(std::move(entries));
    DialogOptions options;
    options.barrier = Barrier::Dimmed;
    options.dismissible = true;
    options.placement = [](QSize window, QSize content) {
        ScreenMetrics s;
        s.update(QSizeF(window));
        return QRect(QPoint(window.width() - s.wi(kRight) - content.width(), s.hi(kTop)), content);
    };
    ctx.navigator.openDialog(menu, options);
    return menu;
}

void DashboardMenu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    background_->setGeometry(rect());
}

QStringList DashboardMenu::titles() const {
    QStringList out;
    for (const Entry& e : entries_) out << e.title;
    return out;
}

bool DashboardMenu::tap(const QString& title) {
    for (const Entry& e : entries_) {
        if (e.title != title) continue;
        // The action may close (and so delete) this menu; keep what it needs.
        const auto action = e.action;
        if (action) action();
        return true;
    }
    return false;
}

QWidget* DashboardMenu::entryWidget(const QString& title) const {
    for (TextWidget* label : labels_)
        if (label->text() == title) return label;
    return nullptr;
}

}  // namespace kavra
