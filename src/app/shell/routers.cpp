#include "app/shell/routers.h"

#include "app/lobby/amount_tiles_screen.h"
#include "app/lobby/dashboard_screen.h"
#include "app/lobby/pay_history.h"
#include "app/session/login_screen.h"
#include "app/session/splash_screen.h"
#include "ui/text_widget.h"

#include <QHash>
#include <QVBoxLayout>

namespace kavra {

namespace {

// Screens add themselves here as they are built.
const QHash<QString, PageBuilder>& table() {
    static const QHash<QString, PageBuilder> routes = {
        {QStringLiteral("/"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new SplashScreen(ctx); }},
        {QStringLiteral("/dashboard"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new DashboardScreen(ctx); }},
        {QStringLiteral("/login"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new LoginScreen(ctx); }},
        {QStringLiteral("/payHistory"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new PayHistory(ctx); }},
        {QStringLiteral("/withdrawal"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new Withdrawal(ctx); }},
        {QStringLiteral("/addBalance"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new AddBalance(ctx); }},
    };
    return routes;
}

}  // namespace

QWidget* makeNoRouteFoundPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NoRouteFoundPage"));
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
    return table().contains(name);
}

std::optional<PageBuilder> Routers::generateRoute(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    auto it = table().find(name);
    if (it != table().end()) return *it;
    return PageBuilder([](AppContext&, const QVariant&) { return makeNoRouteFoundPage(); });
}

}  // namespace kavra
