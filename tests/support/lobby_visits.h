#pragma once

#include "app/games/common/exit_popup.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_menu.h"
#include "app/lobby/dashboard_screen.h"
#include "app/session/session_test_support.h"

#include <QPointer>
#include <QTest>
#include <functional>
#include <vector>

namespace kavra::test {

// Every table and every page the lobby opens, with the way a player opens it and the way a
// player leaves it. Each step says whether it could be taken (a card, a menu entry or an exit
// question that is not there fails it).
struct LobbyVisit {
    const char* name;
    std::function<bool(TestApp&)> open;
    const char* opened;  // the route on top while the visit lasts
    std::function<bool(TestApp&)> leave;
};

namespace lobby_visit {

inline DashboardScreen* lobby(TestApp& t) {
    return qobject_cast<DashboardScreen*>(t.nav().topPage());
}

// A tap on a lobby card; the card acts after its press animation.
inline bool tapCard(TestApp& t, int index) {
    DashboardScreen* d = lobby(t);
    if (!d || d->cards().size() <= size_t(index)) return false;
    DashboardGameCard* card = d->cards()[size_t(index)];
    QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
    t.timers.advance(1000);
    settle();
    return true;
}

inline bool tapMenu(TestApp& t, const QString& entry) {
    DashboardScreen* d = lobby(t);
    if (!d) return false;
    QPointer<DashboardMenu> menu = d->openMenu();
    QWidget* label = menu ? menu->entryWidget(entry) : nullptr;
    if (!label) return false;
    QTest::mouseClick(label, Qt::LeftButton);
    settle();
    return true;
}

inline bool back(TestApp& t) {
    t.nav().requestBack();
    settle();
    return true;
}

// The back key, then "yes" on the table's exit question.
inline bool leaveTable(TestApp& t) {
    back(t);
    auto* question = t.nav().dialogs().isEmpty()
                         ? nullptr
                         : qobject_cast<games::ExitPopUp*>(t.nav().dialogs().last());
    if (!question) return false;
    question->tapYes();
    settle();
    return true;
}

inline bool pushRoute(TestApp& t, const char* route) {
    const bool made = t.nav().pushNamed(QString::fromLatin1(route));
    settle();
    return made;
}

}  // namespace lobby_visit

inline const std::vector<LobbyVisit>& lobbyVisits() {
    using namespace lobby_visit;
    static const std::vector<LobbyVisit> list = {
        {"roulette", [](TestApp& t) { return tapCard(t, 0); }, "RouletteWheel", leaveTable},
        {"divi 36", [](TestApp& t) { return tapCard(t, 1); }, "/divi36", leaveTable},
        {"divi 36 and its rules",
         [](TestApp& t) { return tapCard(t, 1) && pushRoute(t, "/divi36Rules") && back(t); },
         "/divi36", leaveTable},
        {"zevar 36", [](TestApp& t) { return pushRoute(t, "/zevar36"); }, "/zevar36", leaveTable},
        {"zoz erozid", [](TestApp& t) { return tapCard(t, 2); }, "/zozErozid", leaveTable},
        {"pay history", [](TestApp& t) { return tapMenu(t, QStringLiteral("Pay History")); },
         "/payHistory", back},
        {"point history", [](TestApp& t) { return tapMenu(t, QStringLiteral("Point History")); },
         "PointTransferHistoryPage", back},
        {"point transfer", [](TestApp& t) { return tapMenu(t, QStringLiteral("Point Transfer")); },
         "/dashboard", back},
        {"game history", [](TestApp& t) { return tapMenu(t, QStringLiteral("Game History")); },
         "/dashboard", back},
        {"help", [](TestApp& t) { return tapMenu(t, QStringLiteral("Help")); }, "/dashboard", back},
        {"withdrawal", [](TestApp& t) { return pushRoute(t, "/withdrawal"); }, "/withdrawal", back},
        {"add balance", [](TestApp& t) { return pushRoute(t, "/addBalance"); }, "/addBalance",
         back},
    };
    return list;
}

// The application on a freshly opened lobby of a signed-in player.
inline void openLobby(TestApp& t) {
    storeSession(t);
    t.start();
    t.nav().pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
    t.timers.advance(0);
    settle();
}

// One visit: open, check it opened, leave, check only the lobby is left. False when a step
// failed or the stack did not come back to the one lobby.
// `whileOpen` runs while the visit lasts (a benchmark paints the window there).
inline bool visitOnce(TestApp& t, const LobbyVisit& v,
                      const std::function<void()>& whileOpen = {}) {
    if (!v.open(t)) return false;
    if (t.nav().routeNames().value(t.nav().routeNames().size() - 1) !=
        QString::fromLatin1(v.opened))
        return false;
    if (whileOpen) whileOpen();
    if (!v.leave(t)) return false;
    return t.nav().routeNames() == QStringList({QStringLiteral("/dashboard")}) &&
           t.nav().dialogs().isEmpty();
}

}  // namespace kavra::test
