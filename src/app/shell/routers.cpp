/*
 * Finds the page builder for a route name in the feature list, hiding entries that are not named
 * routes. A name without a match still gets a builder, one that makes the plain fallback page, so
 * only an empty name gives nullopt.
 */
#include "app/shell/routers.h"

#include "app/shell/features.h"
#include "ui/text_widget.h"

#include <QPalette>
#include <QVBoxLayout>

namespace kavra {

namespace {

// Only named routes: the lobby's own pages are opened by entry, never by a route name.
const RouteEntry* namedRoute(const QString& name) {
    const RouteEntry* entry = Features::find(name);
    return entry && entry->named ? entry : nullptr;
}

}  // namespace

QWidget* makeNoRouteFoundPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NoRouteFoundPage"));
    // Without this a plain child widget would not paint the white window colour set below.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    auto* layout = new QVBoxLayout(page);
    TextStyle style;
    style.color = Qt::black;
    style.weight = 600;
    style.alignment = Qt::AlignCenter;
    layout->addWidget(textWidget(QStringLiteral("No Route Found!"), 18, style), 0, Qt::AlignCenter);
    return page;
}

bool Routers::isKnown(const QString& name) {
    return namedRoute(name) != nullptr;
}

std::optional<PageBuilder> Routers::generateRoute(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    if (const RouteEntry* entry = namedRoute(name)) return entry->build;
    // A lobby page's name ends here as well, since namedRoute() treats it as unknown.
    return PageBuilder([](AppContext&, const QVariant&) { return makeNoRouteFoundPage(); });
}

}  // namespace kavra
