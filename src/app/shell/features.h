#pragma once

#include "app/shell/routers.h"

#include <QString>
#include <functional>
#include <vector>

namespace kavra {

class StateRegistry;
struct AppContext;

// How a feature's page enters the screen when the lobby opens it.
enum class Presentation {
    Page,         // pushed above the current page
    PopUpPage,    // pushed with the pop-up transition
    Dialog,       // dialog content on a transparent backdrop that a tap outside does not close
    BoxedDialog,  // dialog content in a white box with rounded corners, on a dimmed backdrop
};

// One page a feature offers. A named route ("/divi36") is reachable through the navigator's
// named pushes; a lobby page ("RouletteWheel") only through Features::open, by the lobby, and
// carries its name on the screen stack.
struct RouteEntry {
    QString name;
    PageBuilder build;
    Presentation presentation = Presentation::Page;
    bool named = true;
};

// A part of the program that plugs itself in at start-up: its routes, lobby pages and shared
// state objects. The shell knows none of them by name; each feature file adds itself with
//   const bool registered = Features::add({...});
// State objects register in ascending `order`, which keeps the program's fixed order whatever
// order the linker runs the feature files' initialisers in. `resetSession` empties what the
// feature keeps for the signed-in player when the session ends, whatever ends it; the resets
// run in the same order.
struct Feature {
    QString name;
    int order = 100;
    std::function<void(StateRegistry& states, AppContext& ctx)> registerStates;
    std::vector<RouteEntry> routes;
    std::function<void(AppContext& ctx)> resetSession;
};

class Features {
public:
    static bool add(Feature feature);
    // In ascending order.
    static std::vector<const Feature*> all();
    static const RouteEntry* find(const QString& name);
    static void registerStates(StateRegistry& states, AppContext& ctx);
    // Every feature's session reset, in ascending order (SessionScope::end runs them).
    static void resetSession(AppContext& ctx);
    // Opens a route or lobby page as its entry says; an unknown name opens the
    // "No Route Found!" page in its place, so a tap is never silently lost.
    static void open(AppContext& ctx, const QString& name, const QVariant& arguments = {});

    // Tests put a stand-in in place of a page for the guard's lifetime; a page that no feature
    // offers is added for that time.
    class Override {
    public:
        explicit Override(RouteEntry standIn);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        QString name_;
        PageBuilder saved_;
        bool added_ = false;
    };
};

}  // namespace kavra
