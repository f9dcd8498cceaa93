#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace kavra {

// What a player or speech engine is doing, for diagnostics and tests. `Off` means the machine
// cannot make this sound at all, so the object is a silent stand-in.
enum class OutputState { Off, Idle, Playing };

// One media player. Any call may throw std::exception (a backend failure); callers that must
// never fail catch it.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual bool isDisposed() const = 0;
    virtual void stop() = 0;
    // Play to the end once and then stop, keeping the source (no looping).
    virtual void setPlayOnce() = 0;
    // `source` is relative to the assets folder, e.g. "sounds/tick.mp3".
    virtual void play(const QString& source) = 0;
    virtual OutputState state() const = 0;
};

// One text-to-speech engine.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    virtual void setLanguage(const QString& bcp47) = 0;
    // 0.0 slowest, 0.5 ordinary speed, 1.0 fastest.
    virtual void setRate(double rate) = 0;
    virtual void speak(const QString& text) = 0;
    virtual void stop() = 0;
    virtual OutputState state() const = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `role` names the player in diagnostics ("background", "effects", "tick").
    virtual std::unique_ptr<AudioPlayer> createPlayer(const QString& role) = 0;
    virtual std::unique_ptr<SpeechEngine> createSpeechEngine() = 0;
};

// What this machine can play, checked once before the first player or speech engine exists.
// Qt Multimedia's backends crash rather than fail when they lack an audio output device or their
// plug-ins, so anything missing switches that kind of output off for the run instead.
struct AudioSupport {
    bool sound = false;
    bool speech = false;
    QString soundWhy;   // why sound is off; empty when it is on
    QString speechWhy;  // why speech is off; empty when it is on
};

// Qt Multimedia players and Qt TextToSpeech (the flite engine where it is installed), or silent
// stand-ins where the machine cannot play.
class QtAudioBackend final : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QString& role) override;
    std::unique_ptr<SpeechEngine> createSpeechEngine() override;

    // Probes the machine at the first call, logs one line for each kind of output that is off,
    // and answers from then on without probing again.
    const AudioSupport& support();
    // The probe itself, without logging or caching.
    static AudioSupport probe();

private:
    std::optional<AudioSupport> support_;
};

}  // namespace kavra
