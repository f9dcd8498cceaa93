#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace kavra {

class Preferences;

// The persisted session: the user id under "token" and the device id under "device". It holds
// nothing itself (everything is in the store), so any instance over the same store serves.
// Listeners hear of every save; a removal is silent.
class UserViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kTokenKey = "token";
    // The longest user id or device id kept. A user id is a number and a device id a hash or a
    // UUID, 64 characters at most; 128 leaves room. The user id goes into every request's URL
    // and both into the session file, so an id ten megabytes long from a login answer would be
    // carried everywhere; a stored one that long (from an earlier version) reads as absent.
    static constexpr qsizetype kMaxIdChars = 128;
    static constexpr const char* kDeviceKey = "device";

    explicit UserViewModel(Preferences& preferences, QObject* parent = nullptr);

    std::optional<QString> getUser() const;
    // Writes "token" without waiting for the store's verdict, notifies, and reports true.
    bool saveUser(QString userId);
    std::optional<QString> getDevId() const;
    // Writes "device", notifies, and reports the store's success flag.
    bool saveDevId(QString deviceId);
    // Removes "token" (the device id stays until the next login overwrites it); reports true.
    bool removeUser();

signals:
    void changed();

private:
    Preferences& preferences_;
};

}  // namespace kavra
