#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kavra {

struct AppContext;

// Screens that the lobby opens directly rather than by route name, and that their own features
// supply: each feature installs a builder (from Application::registerStateObjects or a static
// initialiser of its own). Until one is installed, the lobby opens the "No Route Found!" page
// in its place, so a tap is never silently lost.
enum class LobbyPage {
    RouletteWheel,             // pushed above the dashboard with the pop-up transition
    PointTransferHistoryPage,  // pushed above the dashboard
    PointTransferPage,         // dialog content: transparent backdrop, not dismissible
    RouletteGameHistory,       // dialog content, shown in a white box with corners rounded to 5
};

using LobbyPageBuilder = std::function<QWidget*(AppContext& ctx)>;

struct LobbyPages {
    static void setBuilder(LobbyPage page, LobbyPageBuilder builder);
    static bool hasBuilder(LobbyPage page);
    // A new widget from the installed builder, or null when there is none.
    static QWidget* build(LobbyPage page, AppContext& ctx);
    // The name the page carries on the screen stack ("RouletteWheel", ...).
    static QString name(LobbyPage page);
};

}  // namespace kavra
