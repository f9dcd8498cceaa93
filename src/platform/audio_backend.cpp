#include "platform/audio_backend.h"

#include "platform/asset_locator.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QPointer>
#include <QTextToSpeech>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

Q_LOGGING_CATEGORY(lcAudio, "kavra.audio")

namespace kavra {

namespace {

class QtAudioPlayer final : public AudioPlayer {
public:
    explicit QtAudioPlayer(const QString& role) : role_(role) {
        player_ = new QMediaPlayer();
        output_ = new QAudioOutput(player_);
        player_->setAudioOutput(output_);
        QObject::connect(player_, &QMediaPlayer::errorOccurred, player_,
                         [role](QMediaPlayer::Error, const QString& text) {
                             qCDebug(lcAudio) << role << "player error:" << text;
                         });
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_,
                         [role](QMediaPlayer::MediaStatus status) {
                             qCDebug(lcAudio) << role << "player:" << status;
                         });
    }
    ~QtAudioPlayer() override { delete player_.data(); }

    bool isDisposed() const override { return !player_; }
    void stop() override { live()->stop(); }
    void setPlayOnce() override { live()->setLoops(1); }
    void play(const QString& source) override {
        const QString file = assets::resolve(source);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            throw std::runtime_error("no such sound asset: " + source.toStdString());
        QMediaPlayer* p = live();
        p->setSource(QUrl::fromLocalFile(file));
        p->play();
    }
    OutputState state() const override {
        return player_ && player_->playbackState() == QMediaPlayer::PlayingState
                   ? OutputState::Playing
                   : OutputState::Idle;
    }

private:
    QMediaPlayer* live() const {
        if (!player_) throw std::runtime_error("audio player disposed");
        return player_.data();
    }
    QString role_;
    QPointer<QMediaPlayer> player_;
    QAudioOutput* output_ = nullptr;
};

// Qt TextToSpeech, with the rules its flite engine needs. flite reports "Audio streaming error"
// when a message starts over a running one, and crashes in its audio thread when a running
// message is stopped (it tears its audio sink down under the sound still being written). So the
// engine is never stopped and never given a message while it speaks: a message that arrives
// then waits, and only the newest waiting message is spoken once the current one has ended.
class QtSpeechEngine final : public SpeechEngine {
public:
    QtSpeechEngine() {
        // flite speaks offline and needs no daemon; fall back to whatever engine exists.
        const QStringList engines = QTextToSpeech::availableEngines();
        tts_ = engines.contains(QStringLiteral("flite"))
                   ? new QTextToSpeech(QStringLiteral("flite"))
                   : new QTextToSpeech();
        QObject::connect(tts_, &QTextToSpeech::errorOccurred, tts_,
                         [](QTextToSpeech::ErrorReason, const QString& text) {
                             qCDebug(lcAudio) << "speech error:" << text;
                         });
        // Disconnected in the destructor, before this object goes.
        QObject::connect(tts_, &QTextToSpeech::stateChanged, tts_,
                         [this](QTextToSpeech::State state) { onStateChanged(state); });
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(kLongestMessageMs);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            qCDebug(lcAudio) << "speech engine did not report the end of a message";
            becameIdle();
        });
    }
    // The sentence being spoken runs to its end before the engine goes: flite cannot be stopped
    // (see above), and a flite thread still writing sound when the process tears its audio
    // context down aborts the process. So this waits, within the watchdog's bound, with only
    // non-input events served; nothing that waits is started.
    ~QtSpeechEngine() override {
        if (!tts_) return;
        waiting_.reset();
        if (busy_) {
            QEventLoop loop;
            QObject::connect(tts_, &QTextToSpeech::stateChanged, &loop,
                             [&loop](QTextToSpeech::State s) {
                                 if (s != QTextToSpeech::Speaking) loop.quit();
                             });
            QObject::connect(&watchdog_, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(tts_, &QObject::destroyed, &loop, &QEventLoop::quit);
            if (busy_) loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        QObject::disconnect(tts_, nullptr, nullptr, nullptr);
        delete tts_.data();
    }

    void setLanguage(const QString& bcp47) override { live()->setLocale(QLocale(bcp47)); }
    // Qt's rate runs from -1 to 1 with 0 as ordinary speed.
    void setRate(double rate) override { live()->setRate(std::clamp(rate * 2.0 - 1.0, -1.0, 1.0)); }
    void speak(const QString& text) override {
        QTextToSpeech* tts = live();
        if (busy_) {
            waiting_ = text;
            return;
        }
        start(tts, text);
    }
    // Drops what waits; the sentence being spoken runs to its end (a few seconds at most),
    // since stopping it is what crashes flite.
    void stop() override {
        live();
        waiting_.reset();
    }
    OutputState state() const override {
        // From the hand-over on: the engine reports speaking on its own thread's time.
        return busy_ || (tts_ && tts_->state() == QTextToSpeech::Speaking) ? OutputState::Playing
                                                                           : OutputState::Idle;
    }

private:
    // The engine changes state on its own thread's time, so "busy" is counted from the moment
    // a message is handed over, not from when the engine says it is speaking. A watchdog ends
    // it should the engine never report back.
    void start(QTextToSpeech* tts, const QString& text) {
        busy_ = true;
        watchdog_.start();
        tts->say(text);
    }
    void onStateChanged(QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) return;
        becameIdle();
    }
    void becameIdle() {
        busy_ = false;
        watchdog_.stop();
        if (waiting_ && tts_) start(tts_, *std::exchange(waiting_, std::nullopt));
    }
    QTextToSpeech* live() const {
        if (!tts_) throw std::runtime_error("speech engine disposed");
        return tts_.data();
    }
    static constexpr int kLongestMessageMs = 15000;

    QPointer<QTextToSpeech> tts_;
    QTimer watchdog_;
    bool busy_ = false;
    std::optional<QString> waiting_;
};

// Stand-ins for a machine that cannot play: they accept every call and make no sound.
class SilentPlayer final : public AudioPlayer {
public:
    bool isDisposed() const override { return false; }
    void stop() override {}
    void setPlayOnce() override {}
    void play(const QString&) override {}
    OutputState state() const override { return OutputState::Off; }
};

class SilentSpeech final : public SpeechEngine {
public:
    void setLanguage(const QString&) override {}
    void setRate(double) override {}
    void speak(const QString&) override {}
    void stop() override {}
    OutputState state() const override { return OutputState::Off; }
};

// The GStreamer elements that Qt Multimedia's GStreamer backend builds its player, audio output
// and audio sink from. Qt dereferences a missing one instead of reporting it.
constexpr const char* kGstreamerElements[] = {
    "queue",        "input-selector", "fakesink", "appsrc",        "decodebin",    "uridecodebin",
    "audioconvert", "audioresample",  "volume",   "autoaudiosink", "videoconvert", "videoscale"};

// Asks GStreamer itself, loaded at run time, so that a machine without it builds and runs
// silently. Returns why the backend cannot play, or an empty text.
QString gstreamerShortfall() {
    QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
    if (!gst.load()) return QStringLiteral("the GStreamer library is not installed");
    using InitCheck = int (*)(int*, char***, void**);
    using FactoryFind = void* (*)(const char*);
    using ObjectUnref = void (*)(void*);
    const auto init = reinterpret_cast<InitCheck>(gst.resolve("gst_init_check"));
    const auto find = reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find"));
    const auto unref = reinterpret_cast<ObjectUnref>(gst.resolve("gst_object_unref"));
    if (!init || !find || !unref) return QStringLiteral("the GStreamer library is unusable");
    if (!init(nullptr, nullptr, nullptr)) return QStringLiteral("GStreamer failed to start");
    QStringList missing;
    for (const char* name : kGstreamerElements) {
        if (void* factory = find(name))
            unref(factory);
        else
            missing << QString::fromLatin1(name);
    }
    if (missing.isEmpty()) return {};
    return QStringLiteral(
               "GStreamer lacks %1 (install gstreamer1.0-plugins-base and "
               "gstreamer1.0-plugins-good)")
        .arg(missing.join(QLatin1String(", ")));
}

QString mediaShortfall() {
    // Qt 6.4 picks GStreamer unless told otherwise.
    const QString backend = qEnvironmentVariable("QT_MEDIA_BACKEND", QStringLiteral("gstreamer"));
    if (backend == QLatin1String("gstreamer")) {
        if (QString why = gstreamerShortfall(); !why.isEmpty()) return why;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) return QStringLiteral("no audio output device");
    // The GStreamer backend lists MP3 as an audio codec but not as a file format (it reads MP3
    // files through a parser, not a demuxer), so ask about the codec.
    if (!QMediaFormat()
             .supportedAudioCodecs(QMediaFormat::Decode)
             .contains(QMediaFormat::AudioCodec::MP3))
        return QStringLiteral("the %1 media backend cannot decode MP3").arg(backend);
    return {};
}

}  // namespace

AudioSupport QtAudioBackend::probe() {
    AudioSupport support;
    support.soundWhy = mediaShortfall();
    support.sound = support.soundWhy.isEmpty();
    // Speech is played through the same media backend and output device.
    if (!support.sound)
        support.speechWhy = support.soundWhy;
    else if (QTextToSpeech::availableEngines().isEmpty())
        support.speechWhy = QStringLiteral("no text-to-speech engine is installed");
    support.speech = support.speechWhy.isEmpty();
    return support;
}

const AudioSupport& QtAudioBackend::support() {
    if (!support_) {
        support_ = probe();
        if (!support_->sound) qCInfo(lcAudio) << "sound is off for this run:" << support_->soundWhy;
        if (!support_->speech)
            qCInfo(lcAudio) << "speech is off for this run:" << support_->speechWhy;
    }
    return *support_;
}

std::unique_ptr<AudioPlayer> QtAudioBackend::createPlayer(const QString& role) {
    if (!support().sound) return std::make_unique<SilentPlayer>();
    return std::make_unique<QtAudioPlayer>(role);
}

std::unique_ptr<SpeechEngine> QtAudioBackend::createSpeechEngine() {
    if (!support().speech) return std::make_unique<SilentSpeech>();
    return std::make_unique<QtSpeechEngine>();
}

}  // namespace kavra
