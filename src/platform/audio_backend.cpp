#include "platform/audio_backend.h"

#include "platform/asset_locator.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QPointer>
#include <QTextToSpeech>
#include <QUrl>
#include <stdexcept>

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

private:
    QMediaPlayer* live() const {
        if (!player_) throw std::runtime_error("audio player disposed");
        return player_.data();
    }
    QString role_;
    QPointer<QMediaPlayer> player_;
    QAudioOutput* output_ = nullptr;
};

class QtSpeechEngine final : public SpeechEngine {
public:
    QtSpeechEngine() {
        // flite speaks offline and needs no daemon; fall back to whatever engine exists.
        const QStringList engines = QTextToSpeech::availableEngines();
        tts_ = engines.contains(QStringLiteral("flite")) ? new QTextToSpeech(QStringLiteral("flite"))
                                                          : new QTextToSpeech();
        QObject::connect(tts_, &QTextToSpeech::errorOccurred, tts_,
                         [](QTextToSpeech::ErrorReason, const QString& text) {
                             qCDebug(lcAudio) << "speech error:" << text;
                         });
    }
    ~QtSpeechEngine() override {
        // Let a message that is still being spoken finish before the engine goes away.
        if (tts_ && tts_->state() == QTextToSpeech::Speaking) {
            QTextToSpeech* tts = tts_;
            QObject::connect(tts, &QTextToSpeech::stateChanged, tts, [tts](QTextToSpeech::State s) {
                if (s != QTextToSpeech::Speaking) tts->deleteLater();
            });
        } else {
            delete tts_.data();
        }
    }

    void setLanguage(const QString& bcp47) override { live()->setLocale(QLocale(bcp47)); }
    // Qt's rate runs from -1 to 1 with 0 as ordinary speed.
    void setRate(double rate) override { live()->setRate(std::clamp(rate * 2.0 - 1.0, -1.0, 1.0)); }
    void speak(const QString& text) override {
        QTextToSpeech* tts = live();
        if (tts->state() == QTextToSpeech::Error) throw std::runtime_error("speech engine unavailable");
        tts->say(text);
    }
    void stop() override { live()->stop(); }

private:
    QTextToSpeech* live() const {
        if (!tts_) throw std::runtime_error("speech engine disposed");
        return tts_.data();
    }
    QPointer<QTextToSpeech> tts_;
};

}  // namespace

std::unique_ptr<AudioPlayer> QtAudioBackend::createPlayer(const QString& role) {
    return std::make_unique<QtAudioPlayer>(role);
}

std::unique_ptr<SpeechEngine> QtAudioBackend::createSpeechEngine() {
    return std::make_unique<QtSpeechEngine>();
}

}  // namespace kavra
