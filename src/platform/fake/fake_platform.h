#pragma once

#include "platform/audio_backend.h"
#include "platform/device_info.h"
#include "platform/keep_awake.h"
#include "platform/preferences.h"
#include "platform/window_manager.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <memory>

namespace kavra {

class FakePreferences final : public Preferences {
public:
    std::optional<QString> getString(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

    QMap<QString, QString> values;
    bool failWrites = false;
};

class FakeDeviceInfo final : public DeviceInfo {
public:
    explicit FakeDeviceInfo(QString id = QStringLiteral("device-test-1")) : id(std::move(id)) {}
    QString deviceId() override { return id; }
    QString id;
};

class FakeKeepAwake final : public KeepAwake {
public:
    bool enable() override {
        ++calls;
        return true;
    }
    int calls = 0;
};

// Records every call as a line ("setFullScreen true", "show", ...). Calls named in `failing`
// report failure, so tests can check that start-up carries on.
class FakeWindowManager final : public WindowManager {
    Q_OBJECT
public:
    bool ensureInitialized() override { return record(QStringLiteral("ensureInitialized")); }
    bool applyOptions(const WindowOptions&) override {
        return record(QStringLiteral("applyOptions"));
    }
    bool setFullScreen(bool on) override;
    bool isFullScreen() const override { return fullScreen; }
    bool show() override { return record(QStringLiteral("show")); }
    bool focus() override { return record(QStringLiteral("focus")); }

    QStringList calls;
    QSet<QString> failing;
    bool fullScreen = false;

private:
    bool record(const QString& call);
};

// Audio that never makes a sound: every call is written to `log` as a line such as
// "effects: play sounds/placechip.mp3" or "tts#2: speak Last Call".
class FakeAudioBackend final : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QString& role) override;
    std::unique_ptr<SpeechEngine> createSpeechEngine() override;

    // Lines of the log that start with `prefix` (e.g. "effects:").
    QStringList linesFor(const QString& prefix) const;

    QStringList log;
    QSet<QString> missingAssets;  // play() of these throws, like a missing file
    bool failEverything = false;  // every call throws
    bool speechOff = false;       // speech engines are silent stand-ins (state Off)
    QSet<QString> failingCalls;   // these log lines throw instead, e.g. "background: stop"
    int playersCreated = 0;
    int speechEnginesCreated = 0;
};

}  // namespace kavra
