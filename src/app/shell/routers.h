#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace kavra {

struct AppContext;

using PageBuilder = std::function<QWidget*(AppContext& ctx, const QVariant& arguments)>;

// The route table: exact, case-sensitive route names to screens. A name that is not in the
// table yields the "No Route Found!" page; an empty name yields nothing.
struct Routers {
    static std::optional<PageBuilder> generateRoute(const QString& name);
    static bool isKnown(const QString& name);
};

// The plain page shown for a route name that the table does not know.
QWidget* makeNoRouteFoundPage();

}  // namespace kavra
