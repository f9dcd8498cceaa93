#pragma once

#include "app/net/base_api_services.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace kavra {

struct AppContext;

// Why a signed-in player's session ended.
enum class SessionEnd {
    Logout,             // the player's own logout from the lobby
    SignedInElsewhere,  // the live device check found the account on another machine
    Blocked,            // a profile refresh found the account blocked
    Expired,            // the table's long idle time ran out (the session-expired dialog)
    Inactivity,         // the ten-number game's inactivity logout
};

QString describe(SessionEnd why);

// The signed-in player's session, from sign-in to whatever ends it. Everything that belongs to
// the player is dropped in one place, end(): each feature's reset runs (bets, totals, flags,
// last results, wins, the selected chip, open channels), the timers started for the player
// die with the old lifetime object, and REST answers to requests of the ended session are
// dropped on arrival. Nothing of one player reaches the next on the same client.
class SessionScope : public QObject {
    Q_OBJECT
public:
    explicit SessionScope(QObject* parent = nullptr);
    ~SessionScope() override;

    // Owner for the timers `object` starts on the player's behalf (a controller's "seven
    // seconds later"): a child of `object`, so they die with it, and deleted when the session
    // ends, so they outlive any screen but never the session.
    QObject* lifetimeFor(QObject* object);
    // Counts the sessions ended in this run; an answer is the current session's when the
    // number it was asked under is still current.
    quint64 generation() const { return generation_; }

    // Ends the session: removes nothing by itself but runs every feature's reset (the session
    // feature removes the stored user id), replaces the lifetime, stops sound and speech and
    // leaves only the login screen on the screen stack. Safe to call from inside a callback.
    void end(AppContext& ctx, SessionEnd why);

signals:
    void ended(SessionEnd why);

private:
    std::vector<QPointer<QObject>> lifetimes_;
    quint64 generation_ = 0;
};

// REST calls bound to the session they were made in: an answer that arrives after that session
// ended is dropped, so a late acceptance, result or balance of one player is never shown,
// spoken or adopted in the next player's session. Requests made while signed out (the login)
// are bound to that stretch in the same way.
class SessionBoundApi final : public BaseApiServices {
public:
    SessionBoundApi(BaseApiServices& inner, const SessionScope& scope)
        : inner_(inner), scope_(scope) {}

    void getGetApiResponse(const QString& url, ApiCallback done) override;
    void getPostApiResponse(const QString& url, const Json& data, ApiCallback done) override;

private:
    ApiCallback bind(const QString& url, ApiCallback done) const;

    BaseApiServices& inner_;
    const SessionScope& scope_;
};

}  // namespace kavra
