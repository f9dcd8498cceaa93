/*
 * Ends a player's session in a fixed order and keeps late REST answers out of the next one. The
 * link between the two classes is the generation number: end() raises it, and SessionBoundApi
 * notes it with each request and compares it when the answer arrives. Timers are tied to the
 * session through the owner objects that lifetimeFor() hands out and end() deletes.
 */
#include "app/shell/session_scope.h"

#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/features.h"
#include "app/shell/navigator.h"

#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcSessionScope, "kavra.session", QtInfoMsg)

namespace kavra {

QString describe(SessionEnd why) {
    switch (why) {
        case SessionEnd::Logout:
            return QStringLiteral("logout");
        case SessionEnd::SignedInElsewhere:
            return QStringLiteral("signed in elsewhere");
        case SessionEnd::Blocked:
            return QStringLiteral("account blocked");
        case SessionEnd::Expired:
            return QStringLiteral("session expired");
        case SessionEnd::Inactivity:
            return QStringLiteral("inactivity");
    }
    // Reached for a value outside the enumeration; with no default label, compilers can warn when
    // a new reason is left out of the switch.
    return QStringLiteral("unknown");
}

SessionScope::SessionScope(QObject* parent) : QObject(parent) {}

SessionScope::~SessionScope() = default;

QObject* SessionScope::lifetimeFor(QObject* object) {
    // Owners that died with their object are removed first, because the loop below dereferences
    // each entry.
    std::erase_if(lifetimes_, [](const QPointer<QObject>& p) { return p.isNull(); });
    for (const QPointer<QObject>& p : lifetimes_)
        if (p->parent() == object) return p;
    auto* lifetime = new QObject(object);
    lifetimes_.emplace_back(lifetime);
    return lifetime;
}

void SessionScope::end(AppContext& ctx, SessionEnd why) {
    qCInfo(lcSessionScope) << "session ends:" << describe(why);
    // Answers still out for the ended session are dropped from here on, and its timers die
    // with their owner before any reset could be undone by one of them.
    ++generation_;
    // The list is emptied before the deletions start, so nothing triggered by them sees the old
    // owners. Entries already gone are null, and deleting null does nothing.
    for (const QPointer<QObject>& p : std::exchange(lifetimes_, {})) delete p.data();
    Features::resetSession(ctx);
    ctx.audio.stopAudio();
    // Opened after the resets, so the login page is built on cleared state; listeners of ended()
    // run last.
    ctx.navigator.pushNamedAndRemoveUntil(QStringLiteral("/login"));
    emit ended(why);
}

ApiCallback SessionBoundApi::bind(const QString& url, ApiCallback done) const {
    // The number is taken when the request is made: one asked under 3 is dropped once end() has
    // moved to 4. The guarded pointer covers an answer that arrives after the scope itself is
    // gone. A dropped answer never calls done, so callers cannot count on being called back.
    return [scope = QPointer<const SessionScope>(&scope_), url, asked = scope_.generation(),
            done = std::move(done)](ApiResult result) {
        if (!scope || scope->generation() != asked) {
            qCDebug(lcSessionScope) << "answer of an ended session dropped:" << url;
            return;
        }
        done(std::move(result));
    };
}

void SessionBoundApi::getGetApiResponse(const QString& url, ApiCallback done) {
    inner_.getGetApiResponse(url, bind(url, std::move(done)));
}

void SessionBoundApi::getPostApiResponse(const QString& url, const Json& data, ApiCallback done) {
    inner_.getPostApiResponse(url, data, bind(url, std::move(done)));
}

}  // namespace kavra
