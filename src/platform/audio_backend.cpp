#include "platform/audio_backend.h"

#include "platform/asset_locator.h"
#include "platform/system_speech.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcAudio, "kavra.audio", QtInfoMsg)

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

// The media backend that Qt 6.4 picks on this platform unless told otherwise.
#ifdef Q_OS_WIN
constexpr const char* kDefaultMediaBackend = "windows";
#else
constexpr const char* kDefaultMediaBackend = "gstreamer";
#endif

QString mediaShortfall() {
    const QString backend =
        qEnvironmentVariable("QT_MEDIA_BACKEND", QString::fromLatin1(kDefaultMediaBackend));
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
    else
        support.speechWhy = systemSpeechShortfall();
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
    return createSystemSpeechEngine();
}

}  // namespace kavra
