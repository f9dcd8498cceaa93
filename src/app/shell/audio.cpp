/*
 * Plays one-shot sounds on three separate players, made on first use, and speaks sentences on one
 * shared engine. Playing, stopping and speaking run inside guarded, which turns an exception into
 * a debug line and a false result. A sentence is first emitted through said, then goes to the
 * engine, or to the captions callback when canSpeak is false.
 */
#include "app/shell/audio.h"

#include "platform/audio_backend.h"

#include <QLoggingCategory>
#include <exception>

// The QtInfoMsg threshold keeps the qCDebug failure lines silent until a logging rule enables
// debug for this category.
Q_LOGGING_CATEGORY(lcSound, "kavra.audio", QtInfoMsg)

namespace kavra {

namespace {

const QString kTickAsset = QStringLiteral("sounds/tick.mp3");
const QString kLanguage = QStringLiteral("en-US");
constexpr double kSpeechRate = 0.5;

// Runs a step of a sound operation; any failure ends the operation quietly.
template <typename F>
bool guarded(const char* what, F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        qCDebug(lcSound) << what << "failed:" << e.what();
    } catch (...) {
        qCDebug(lcSound) << what << "failed";
    }
    return false;
}

// Turns "assets/sounds/coin.mp3" into "sounds/coin.mp3", the form kTickAsset already has; 7 is the
// length of "assets/".
QString withoutAssetsPrefix(const QString& path) {
    return path.startsWith(QLatin1String("assets/")) ? path.mid(7) : path;
}

}  // namespace

Audio::Audio(AudioBackend& backend, QObject* parent) : QObject(parent), backend_(backend) {}
Audio::~Audio() = default;

// Matches anywhere in the path, folders included, and by case: "sounds/placeholder.mp3" is an
// effect through "place", while "sounds/Coin.mp3" is not.
bool Audio::isEffect(const QString& assetPath) {
    static const char* const kEffectWords[] = {"coin", "chip", "place", "splash", "tick"};
    for (const char* word : kEffectWords)
        if (assetPath.contains(QLatin1String(word), Qt::CaseSensitive)) return true;
    return false;
}

// The slot keeps ownership of the returned player. The result is null when creation failed, and
// the next call tries again.
AudioPlayer* Audio::player(Slot slot) {
    std::unique_ptr<AudioPlayer>& p = slot == Slot::Background ? background_
                                      : slot == Slot::Effects  ? effects_
                                                               : tick_;
    const char* role = slot == Slot::Background ? "background"
                       : slot == Slot::Effects  ? "effects"
                                                : "tick";
    // A player that went away underneath us (or was never made) is made anew.
    bool usable = false;
    // An exception from isDisposed leaves usable false, so a player that cannot be asked is
    // replaced too.
    guarded("checking player", [&] { usable = p && !p->isDisposed(); });
    if (!usable) {
        p.reset();
        guarded("creating player", [&] { p = backend_.createPlayer(QString::fromLatin1(role)); });
    }
    return p.get();
}

// A failed creation leaves speech_ null, so the next call tries again.
SpeechEngine* Audio::sharedSpeech() {
    if (!speech_)
        guarded("creating speech engine", [&] { speech_ = backend_.createSpeechEngine(); });
    return speech_.get();
}

void Audio::playSpinMusic(const QString& assetPath) {
    const QString source = withoutAssetsPrefix(assetPath);
    AudioPlayer* p = player(isEffect(source) ? Slot::Effects : Slot::Background);
    if (!p) return;
    guarded("playing sound", [&] {
        // A new sound replaces only the one in its own slot; an effect leaves the background
        // player running.
        p->stop();
        p->setPlayOnce();
        p->play(source);
    });
}

void Audio::playTickSound() {
    AudioPlayer* p = player(Slot::Tick);
    if (!p) return;
    guarded("playing tick", [&] {
        p->stop();
        p->setPlayOnce();
        p->play(kTickAsset);
    });
}

void Audio::stopTickSound() {
    if (AudioPlayer* p = player(Slot::Tick)) guarded("stopping tick", [&] { p->stop(); });
}

// The state is read for each sentence, so output that goes away or comes back switches between
// captions and speech.
bool Audio::canSpeak() {
    SpeechEngine* s = sharedSpeech();
    return s && s->state() != OutputState::Off;
}

// Sends no stop before speaking, unlike speakMessage, so a sentence in progress is left to the
// engine.
void Audio::playTTSMessage(const QString& text) {
    emit said(text);
    if (!canSpeak()) {
        if (captions_) captions_(text);
        return;
    }
    SpeechEngine* s = sharedSpeech();
    guarded("speaking", [&] {
        s->setLanguage(kLanguage);
        s->setRate(kSpeechRate);
        s->speak(text);
    });
}

// Tests the members directly instead of calling player(), so stopping never creates one. The tick
// player is not included; stopTickSound handles it.
void Audio::stopAudio() {
    // One failure ends the sequence, so later steps run only after earlier ones succeeded.
    if (background_ && !guarded("stopping background", [&] { background_->stop(); })) return;
    if (effects_ && !guarded("stopping effects", [&] { effects_->stop(); })) return;
    if (speech_) guarded("stopping speech", [&] { speech_->stop(); });
}

void Audio::stopBackground() {
    if (background_) guarded("stopping background", [&] { background_->stop(); });
}

void Audio::speakMessage(const QString& text) {
    emit said(text);
    if (!canSpeak()) {
        if (captions_) captions_(text);
        return;
    }
    SpeechEngine* s = sharedSpeech();
    guarded("speaking", [&] {
        s->stop();
        s->setLanguage(kLanguage);
        s->setRate(kSpeechRate);
        s->speak(text);
    });
}

}  // namespace kavra
