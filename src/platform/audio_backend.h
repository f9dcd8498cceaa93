#pragma once

#include <QString>
#include <memory>

namespace kavra {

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
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `role` names the player in diagnostics ("background", "effects", "tick").
    virtual std::unique_ptr<AudioPlayer> createPlayer(const QString& role) = 0;
    virtual std::unique_ptr<SpeechEngine> createSpeechEngine() = 0;
};

// Qt Multimedia players and Qt TextToSpeech (the flite engine where it is installed).
class QtAudioBackend final : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QString& role) override;
    std::unique_ptr<SpeechEngine> createSpeechEngine() override;
};

}  // namespace kavra
