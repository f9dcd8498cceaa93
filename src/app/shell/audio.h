#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace kavra {

class AudioBackend;
class AudioPlayer;
class SpeechEngine;

// The process-wide sound and speech service. Nothing here ever fails towards its caller: a
// missing asset, a player error or a speech error is swallowed (and noted in the debug log).
class Audio : public QObject {
    Q_OBJECT
public:
    explicit Audio(AudioBackend& backend, QObject* parent = nullptr);
    ~Audio() override;

    // Plays any sound asset once. Short effects (paths containing "coin", "chip", "place",
    // "splash" or "tick") go to the effects player, everything else to the background player.
    void playSpinMusic(const QString& assetPath);
    void playTickSound();
    void stopTickSound();
    // Speaks on the shared engine (en-US, rate 0.5).
    void playTTSMessage(const QString& text);
    // Stops the background player, then the effects player, then the shared speech engine.
    void stopAudio();
    // Stops the background player only.
    void stopBackground();

    // The per-message speech pattern: one message, en-US at rate 0.5, not waited for. It is
    // spoken on the one shared engine: speech engines synthesising side by side crash the
    // speech library, so there is never more than one. A message that arrives while another
    // is spoken follows it; of several that arrive meanwhile, only the newest is spoken.
    void speakMessage(const QString& text);

    static bool isEffect(const QString& assetPath);

    // Where the sentences go when this machine cannot speak (no speech engine, no audio
    // device): each one the client would have spoken is handed here instead, so a refusal
    // that is only ever spoken still leaves a trace on screen. Where speech works, nothing
    // is handed over.
    void setCaptions(std::function<void(const QString&)> captions) {
        captions_ = std::move(captions);
    }
    // Whether sentences are spoken (false: they go to the captions).
    bool canSpeak();

signals:
    // Every sentence the client says, spoken or captioned, for the window's live text.
    void said(const QString& text);

private:
    enum class Slot { Background, Effects, Tick };
    AudioPlayer* player(Slot slot);
    SpeechEngine* sharedSpeech();

    AudioBackend& backend_;
    std::unique_ptr<AudioPlayer> background_;
    std::unique_ptr<AudioPlayer> effects_;
    std::unique_ptr<AudioPlayer> tick_;
    std::unique_ptr<SpeechEngine> speech_;
    std::function<void(const QString&)> captions_;
};

}  // namespace kavra
