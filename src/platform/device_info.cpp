#include "platform/device_info.h"

#include "platform/preferences.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QSysInfo>
#include <QUuid>

namespace kavra {

namespace {
const QString kGeneratedIdKey = QStringLiteral("generated_device_id");

// This application's own id, fixed once at random. The machine id is not handed out as it is
// (machine-id(5) asks programs not to): the device id is the HMAC-SHA256 of this id keyed with
// the machine id, as systemd derives an application-specific machine id, so it stays the same
// on the same machine, differs between machines and between applications, and tells nothing of
// the machine id itself.
constexpr char kApplicationId[] = "5e0c9a7d41b24f3c8d6a1e27b9f04c58";

// 128 bits, as hex digits.
constexpr qsizetype kDeviceIdHexDigits = 32;

QString applicationSpecific(const QByteArray& machineId) {
    return QString::fromLatin1(QMessageAuthenticationCode::hash(QByteArray(kApplicationId),
                                                                machineId,
                                                                QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(kDeviceIdHexDigits));
}
}  // namespace

SystemDeviceInfo::SystemDeviceInfo(Preferences& prefs, MachineIdSource machineId)
    : prefs_(prefs), machineId_(machineId ? std::move(machineId) : &QSysInfo::machineUniqueId) {}

QString SystemDeviceInfo::deviceId() {
    const QByteArray machine = machineId_();
    if (!machine.isEmpty()) return applicationSpecific(machine);
    if (auto stored = prefs_.getString(kGeneratedIdKey); stored && !stored->isEmpty())
        return *stored;
    const QString generated = QUuid::createUuid().toString(QUuid::WithoutBraces);
    prefs_.setString(kGeneratedIdKey, generated);
    return generated;
}

}  // namespace kavra
