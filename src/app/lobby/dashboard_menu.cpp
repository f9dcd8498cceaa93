#include "app/lobby/dashboard_menu.h"

#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/focus_navigation.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

namespace kavra {

namespace {

const QColor kEntryColour(253, 254, 72);
constexpr double kWidth = 0.12;       // of W
constexpr double kTop = 0.10;         // of H
constexpr double kRight = 0.08;       // of W
constexpr double kEntrySize = 0.017;  // of W
constexpr int kPaddingX = 6;
constexpr int kPaddingY = 16;
constexpr int kEntryGap = 6;
// The panel picture's inner frame sits this far in from each side edge, as a share of the
// panel's width; titles stay inside it.
constexpr double kFrameInset = 0.04;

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

    const int width = s.wi(kWidth);
    const int sideMargin = kPaddingX + static_cast<int>(std::ceil(width * kFrameInset));
    TextStyle style;
    style.family = QStringLiteral("lora_bold");
    style.color = kEntryColour;
    style.size = fittingSize(style, s.w(kEntrySize), width - 2 * sideMargin);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, kPaddingY, sideMargin, kPaddingY);
    column->setSpacing(kEntryGap);
    KeyboardFocus::nameFigure(this, QStringLiteral("Menu"), QAccessible::PopupMenu);
    auto* arrows = new ArrowFocusGroup(this);
    for (const Entry& e : entries_) {
        auto* label = new MenuEntry(e.title, style, e.action);
        label->setObjectName(e.title);
        KeyboardFocus::makeControl(label, e.title, QAccessible::MenuItem);
        arrows->add(label);
        labels_.push_back(label);
        column->addWidget(label);
    }
    resize(width, hasHeightForWidth() ? heightForWidth(width) : sizeHint().height());
}

double DashboardMenu::fittingSize(TextStyle style, double size, int innerWidth) const {
    // Every title is one line in one size inside the frame: the panel's width and the titles'
    // size are both fractions of the screen width, and the longest titles are wider than the
    // panel at the full size, so all titles come down together, a whole pixel at a time (fonts
    // are sized in whole pixels), until the widest fits.
    const auto widest = [&](double px) {
        style.size = px;
        const QFontMetricsF metrics(style.font());
        double w = 0;
        for (const Entry& e : entries_) w = std::max(w, metrics.horizontalAdvance(e.title));
        return w;
    };
    double px = size;
    while (px > 1 && widest(px) > innerWidth) px = std::floor(px - 0.5);
    return px;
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
