#include "app/session/user_view_model.h"

#include "app/session/session_log.h"
#include "platform/preferences.h"

namespace kavra {

namespace {
std::optional<QString> boundedId(std::optional<QString> id) {
    if (id && id->size() > UserViewModel::kMaxIdChars) return std::nullopt;
    return id;
}
}  // namespace

UserViewModel::UserViewModel(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {}

std::optional<QString> UserViewModel::getUser() const {
    return boundedId(preferences_.getString(QString::fromLatin1(kTokenKey)));
}

bool UserViewModel::saveUser(QString userId) {
    // The caller is told true whatever the store says; a failed write only shows in the log.
    if (!preferences_.setString(QString::fromLatin1(kTokenKey), userId))
        qCWarning(lcSession) << "could not store the user id";
    emit changed();
    return true;
}

std::optional<QString> UserViewModel::getDevId() const {
    return boundedId(preferences_.getString(QString::fromLatin1(kDeviceKey)));
}

bool UserViewModel::saveDevId(QString deviceId) {
    // The flag is taken before the signal, so listeners run after the write attempt.
    const bool ok = preferences_.setString(QString::fromLatin1(kDeviceKey), deviceId);
    emit changed();
    return ok;
}

bool UserViewModel::removeUser() {
    if (!preferences_.remove(QString::fromLatin1(kTokenKey)))
        qCWarning(lcSession) << "could not remove the user id";
    return true;
}

}  // namespace kavra
