/*
 * In-memory doubles for the preferences, window manager and audio backend, with failures switched
 * on through public fields. The players and speech engines write their calls to the log of the
 * backend that made them, and keep a reference to it, so the backend must outlive them. A call
 * told to fail returns false or throws, and leaves the simulated state as it was.
 */
#include "platform/fake/fake_platform.h"

#include <stdexcept>

namespace kavra {

std::optional<QString> FakePreferences::getString(const QString& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return *it;
}

bool FakePreferences::setString(const QString& key, const QString& value) {
    if (failWrites) return false;
    values.insert(key, value);
    return true;
}

bool FakePreferences::remove(const QString& key) {
    if (failWrites) return false;
    values.remove(key);
    return true;
}

bool FakeWindowManager::setFullScreen(bool on) {
    const bool ok =
        record(on ? QStringLiteral("setFullScreen true") : QStringLiteral("setFullScreen false"));
    // A refused call is still listed in calls, but fullScreen keeps its old value.
    if (ok) fullScreen = on;
    return ok;
}

bool FakeWindowManager::record(const QString& call) {
    calls << call;
    // Only the first word is compared, so "setFullScreen" in failing refuses both "setFullScreen
    // true" and "setFullScreen false".
    return !failing.contains(call.section(QLatin1Char(' '), 0, 0));
}

namespace {

class FakePlayer final : public AudioPlayer {
public:
    FakePlayer(FakeAudioBackend& backend, QString role)
        : backend_(backend), role_(std::move(role)) {}
    bool isDisposed() const override { return false; }
    void stop() override {
        line(QStringLiteral("stop"));
        playing_ = false;
    }
    void setPlayOnce() override { line(QStringLiteral("once")); }
    void play(const QString& source) override {
        // Thrown before line() runs, so a missing asset leaves no log entry.
        if (backend_.missingAssets.contains(source)) throw std::runtime_error("missing asset");
        line(QStringLiteral("play ") + source);
        playing_ = true;
    }
    OutputState state() const override {
        return playing_ ? OutputState::Playing : OutputState::Idle;
    }

private:
    void line(const QString& what) {
        // failingCalls must hold the whole entry: role "tick" playing "a.mp3" is matched by "tick:
        // play a.mp3". The throw comes before the log and before the caller changes playing_.
        const QString entry = role_ + QStringLiteral(": ") + what;
        if (backend_.failEverything || backend_.failingCalls.contains(entry))
            throw std::runtime_error("audio backend failure");
        backend_.log << entry;
    }
    FakeAudioBackend& backend_;
    QString role_;
    bool playing_ = false;
};

class FakeSpeech final : public SpeechEngine {
public:
    FakeSpeech(FakeAudioBackend& backend, int n)
        : backend_(backend), name_(QStringLiteral("tts#%1").arg(n)) {}
    void setLanguage(const QString& lang) override { line(QStringLiteral("language ") + lang); }
    void setRate(double rate) override { line(QStringLiteral("rate ") + QString::number(rate)); }
    void speak(const QString& text) override {
        line(QStringLiteral("speak ") + text);
        speaking_ = true;
    }
    void stop() override {
        line(QStringLiteral("stop"));
        speaking_ = false;
    }
    OutputState state() const override {
        // speechOff changes only the reported state; speak() and stop() still log and update
        // speaking_.
        if (backend_.speechOff) return OutputState::Off;
        return speaking_ ? OutputState::Playing : OutputState::Idle;
    }

private:
    void line(const QString& what) {
        const QString entry = name_ + QStringLiteral(": ") + what;
        if (backend_.failEverything || backend_.failingCalls.contains(entry))
            throw std::runtime_error("speech backend failure");
        backend_.log << entry;
    }
    FakeAudioBackend& backend_;
    QString name_;
    bool speaking_ = false;
};

}  // namespace

std::unique_ptr<AudioPlayer> FakeAudioBackend::createPlayer(const QString& role) {
    ++playersCreated;
    return std::make_unique<FakePlayer>(*this, role);
}

std::unique_ptr<SpeechEngine> FakeAudioBackend::createSpeechEngine() {
    // Counting up first names the first engine "tts#1", the second "tts#2".
    return std::make_unique<FakeSpeech>(*this, ++speechEnginesCreated);
}

QStringList FakeAudioBackend::linesFor(const QString& prefix) const {
    QStringList out;
    for (const QString& l : log)
        if (l.startsWith(prefix)) out << l;
    return out;
}

}  // namespace kavra
