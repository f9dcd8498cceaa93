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

// How a lobby card opens its game.
enum class CardOpening {
    Entry,    // as the target's own entry says (Features::open), e.g. a pop-up page
    Above,    // the named route pushed above the lobby, which stays under it
    Instead,  // the named route in the lobby's place, so leaving the game builds a fresh lobby
};

// A game card in the lobby. The lobby lays out every registered card in one row, left to
// right in ascending `order`, and knows no game by name: a tap plays the lobby's tap sound and
// then opens `target` as `opening` says.
struct LobbyCard {
    QString image;  // asset path of the card's picture
    QString title;  // the card's name for keyboard and screen-reader users
    int order = 100;
    QString target;
    CardOpening opening = CardOpening::Entry;
};

// An entry a feature adds to the lobby's menu. The lobby's own entries have orders 10, 20, 30,
// 50 and 60; a tap closes the menu and opens `target` through Features::open.
struct LobbyMenuEntry {
    QString title;
    int order = 100;
    QString target;
};

// A part of the program that plugs itself in at start-up: its routes, lobby pages, lobby cards
// and menu entries, and shared state objects. The shell knows none of them by name; each feature
// file adds itself with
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
    std::vector<LobbyCard> cards = {};
    std::vector<LobbyMenuEntry> menuEntries = {};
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
    // Every feature's lobby cards and menu entries, each list in ascending order (ties keep
    // the features' order).
    static std::vector<LobbyCard> cards();
    static std::vector<LobbyMenuEntry> menuEntries();
    static void openCard(AppContext& ctx, const LobbyCard& card);

    // Tests add a whole feature for the guard's lifetime.
    class Scoped {
    public:
        explicit Scoped(Feature feature);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        const Feature* added_;
    };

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
