#include "ui/live_region.h"

#include "ui/keyboard_focus.h"
#include "ui/shown_text.h"

#include <QAccessible>
#include <QFileInfo>

namespace kavra {

namespace {
constexpr int kHistory = 32;
}

LiveRegion::LiveRegion(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("liveRegion"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A region of one pixel: shown, so that assistive technology lists it, and invisible.
    setFixedSize(1, 1);
    KeyboardFocus::nameFigure(this, QString(), QAccessible::Notification);
}

LiveRegion* LiveRegion::of(const QWidget* w) {
    if (!w) return nullptr;
    QWidget* top = w->window();
    return top ? top->findChild<LiveRegion*>() : nullptr;
}

void LiveRegion::announce(const QString& text) {
    const QString shown = shownText(text);
    if (shown.trimmed().isEmpty()) return;
    last_ = shown;
    history_ << shown;
    while (history_.size() > kHistory) history_.removeFirst();
    setAccessibleName(shown);
    // The same words twice in a row are still news (a second refusal), so the change is
    // announced whether or not the name differs.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit announced(shown);
}

QString pictureWords(const QString& assetPath) {
    QString base = QFileInfo(assetPath).completeBaseName();
    base.replace(QLatin1Char('_'), QLatin1Char(' '));
    base.replace(QLatin1Char('-'), QLatin1Char(' '));
    return base.simplified();
}

}  // namespace kavra
