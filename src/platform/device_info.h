#pragma once

#include <QString>

namespace kavra {

class Preferences;

// A stable, non-empty identifier of this machine.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual QString deviceId() = 0;
};

// The operating system's machine id; where it has none, an id generated once and kept in the
// preferences so that it stays the same across runs.
class SystemDeviceInfo final : public DeviceInfo {
public:
    explicit SystemDeviceInfo(Preferences& prefs) : prefs_(prefs) {}
    QString deviceId() override;

private:
    Preferences& prefs_;
};

}  // namespace kavra
