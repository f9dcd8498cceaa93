/*
 * Answers with the machine id when there is one, otherwise with a random UUID that the first call
 * stores in the preferences and later calls read back.
 */
#include "platform/device_info.h"

#include "platform/preferences.h"

#include <QSysInfo>
#include <QUuid>

namespace kavra {

namespace {
const QString kGeneratedIdKey = QStringLiteral("generated_device_id");
}

SystemDeviceInfo::SystemDeviceInfo(Preferences& prefs, MachineIdSource machineId)
    : prefs_(prefs), machineId_(machineId ? std::move(machineId) : &QSysInfo::machineUniqueId) {}

QString SystemDeviceInfo::deviceId() {
    const QByteArray machine = machineId_();
    if (!machine.isEmpty()) return QString::fromLatin1(machine);
    // An empty stored value counts as none and is replaced by a new id.
    if (auto stored = prefs_.getString(kGeneratedIdKey); stored && !stored->isEmpty())
        return *stored;
    const QString generated = QUuid::createUuid().toString(QUuid::WithoutBraces);
    prefs_.setString(kGeneratedIdKey, generated);
    return generated;
}

}  // namespace kavra
