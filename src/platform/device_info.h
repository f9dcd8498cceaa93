#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace kavra {

class Preferences;

// A stable, non-empty identifier of this machine.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual QString deviceId() = 0;
};

// A keyed hash of the operating system's machine id (32 hex digits), never the machine id
// itself; where there is none, an id generated once and kept in the preferences so that it
// stays the same across runs.
class SystemDeviceInfo final : public DeviceInfo {
public:
    // Where the machine id comes from; the operating system's unless another source is given
    // (a machine without one is a case to handle, not one every machine shows).
    using MachineIdSource = std::function<QByteArray()>;

    explicit SystemDeviceInfo(Preferences& prefs, MachineIdSource machineId = {});
    QString deviceId() override;

private:
    Preferences& prefs_;
    MachineIdSource machineId_;
};

}  // namespace kavra
