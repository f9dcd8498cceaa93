#include "app/session/auth_view_model.h"

#include "app/net/live_channel.h"
#include "app/session/profile_model.h"
#include "app/session/session_log.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/session_scope.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QWidget>

namespace kavra {

namespace {

// The payload of a received "getDeviceId": an object, or (leniently) JSON text of one.
Json devicePayload(const std::vector<Json>& args) {
    if (args.empty()) return Json();
    const Json& first = args.front();
    if (first.is_string()) return json::parse(first.get_ref<const std::string&>());
    return first;
}

}  // namespace

AuthViewModel::AuthViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), repository_(ctx.api, ctx.settings) {}

AuthViewModel::~AuthViewModel() = default;

void AuthViewModel::loginApi(const Json& request, AppContext& ctx, QPointer<QWidget> screen) {
    const bool boundToScreen = !screen.isNull();
    QPointer<AuthViewModel> self(this);
    repository_.loginApi(request, [self, &ctx, screen, boundToScreen](ApiResult r) {
        if (!self) return;
        if (!r.ok()) {
            // Nothing is shown; the player may simply tap again.
            qCDebug(lcSession) << "login request failed:" << r.error().toString();
            return;
        }
        const Json& body = r.value();
        if (json::boolean(body, "success") != true) {
            if (const auto message = json::textForm(body, "message")) Utils::show(*message, ctx);
            return;
        }
        const auto userId = json::textForm(body, "id");
        const auto deviceId = json::textForm(body, "device_id");
        if (!userId || !deviceId) {
            // Storing a missing id would leave a session that no request can use.
            qCDebug(lcSession) << "login answer without id or device id";
            return;
        }
        if (userId->size() > UserViewModel::kMaxIdChars ||
            deviceId->size() > UserViewModel::kMaxIdChars) {
            // A broken answer like any other: nothing is stored or shown.
            qCWarning(lcSession) << "login answer refused: an id longer than"
                                 << UserViewModel::kMaxIdChars << "characters";
            return;
        }
        auto& user = ctx.states.get<UserViewModel>();
        user.saveUser(*userId);
        user.saveDevId(*deviceId);
        self->playTTSMessage();
        if (boundToScreen && (!screen || !ctx.navigator.isOnStack(screen))) return;
        ctx.navigator.pushReplacementNamed(QStringLiteral("/dashboard"));
    });
}

void AuthViewModel::checkLoginToServer(AppContext& ctx) {
    auto& user = ctx.states.get<UserViewModel>();
    // Both values are copied here and kept by the handlers, so a later event is compared with the
    // device id as it was when the check began.
    const std::optional<QString> userId = user.getUser();
    const std::optional<QString> storedDevice = user.getDevId();

    // One check at a time: an older connection would keep watching whichever account was
    // signed in when it was made, and could end a later session of another account.
    dropConnection();

    LiveOptions options;
    options.transports = QStringList{QStringLiteral("websocket")};
    options.autoConnect = false;
    std::unique_ptr<LiveConnection> made = ctx.live.create(options);
    LiveConnection* connection = made.release();
    // Ownership passes from the released pointer to this object as parent; connection_ merely
    // observes.
    connection->setParent(this);
    connection_ = connection;

    const QPointer<LiveConnection> guard(connection);
    // The request goes out on each connect event, not just once. Without a stored user, user_id is
    // sent as null.
    connection->on(QStringLiteral("connect"), [guard, userId](const std::vector<Json>&) {
        if (!guard) return;
        Json payload = Json::object();
        payload["user_id"] = userId ? Json(json::toStd(*userId)) : Json();
        guard->emitEvent(QString::fromLatin1(kDeviceEvent), {payload});
    });
    connection->on(QString::fromLatin1(kDeviceEvent),
                   [this, storedDevice, &ctx](const std::vector<Json>& args) {
                       onDeviceIdEvent(args, storedDevice, ctx);
                   });
    // Connecting comes last, with autoConnect off, so both handlers are in place before an event
    // can arrive.
    connection->connect();
}

void AuthViewModel::onDeviceIdEvent(const std::vector<Json>& args,
                                    const std::optional<QString>& storedDevice, AppContext& ctx) {
    const Json payload = devicePayload(args);
    if (!payload.is_object()) return;
    const auto it = payload.find("device_id");
    if (it == payload.end()) return;
    const std::optional<QString> owner = jsonTextForm(*it);
    // Both sides are compared as text, so a numeric 42 matches a stored "42". A null owner is
    // ignored, but with no device id stored any other owner counts as different and ends the
    // session.
    if (!owner || owner == storedDevice) return;
    qCInfo(lcSession) << "account signed in on another machine; ending this session";
    ctx.session.end(ctx, SessionEnd::SignedInElsewhere);
    Utils::show(QStringLiteral("Session expired. You\u2019ve been logged out."), ctx);
}

void AuthViewModel::disconnect() {
    dropConnection();
}

void AuthViewModel::dropConnection() {
    if (!connection_) return;
    LiveConnection* connection = connection_;
    // Cleared before the teardown, so a nested call made while disconnecting returns at once and
    // hasDeviceCheck() is already false.
    connection_ = nullptr;
    connection->disconnect();
    connection->offAll();
    connection->disconnect();
    // This may run inside one of the connection's own handlers; it goes once they return.
    connection->deleteLater();
}

// Unlike hasDeviceCheck(), this is false while a connection exists but is not up.
bool AuthViewModel::isDeviceCheckConnected() const {
    return connection_ && connection_->isConnected();
}

void AuthViewModel::playTTSMessage() {
    ctx_.audio.speakMessage(QString::fromLatin1(kWelcomeSpeech));
}

}  // namespace kavra
