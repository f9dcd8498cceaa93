// Speech on Linux: Qt TextToSpeech, with the flite engine where it is installed.
#include "platform/system_speech.h"

#include <QEventLoop>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTextToSpeech>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)

namespace kavra {

namespace {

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

}  // namespace

QString systemSpeechShortfall() {
    if (QTextToSpeech::availableEngines().isEmpty())
        return QStringLiteral("no text-to-speech engine is installed");
    return {};
}

std::unique_ptr<SpeechEngine> createSystemSpeechEngine() {
    return std::make_unique<QtSpeechEngine>();
}

}  // namespace kavra
