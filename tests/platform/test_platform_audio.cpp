// The real sound and speech backends, on whatever this machine offers. Run as the machine is
// (often no audio device at all: everything must fall back to silence and carry on) and under
// a null audio sink (KAVRA_EXPECT_SOUND=1: the real players and speech engine must run).
#include "app/shell/audio.h"
#include "platform/audio_backend.h"

#include <QDir>
#include <QTest>

using namespace kavra;

namespace {

// The real backend, keeping a view of what it made so the test can ask each role its state.
class WatchedBackend final : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QString& role) override {
        auto p = real.createPlayer(role);
        players[role] = p.get();
        return p;
    }
    std::unique_ptr<SpeechEngine> createSpeechEngine() override {
        auto s = real.createSpeechEngine();
        speech = s.get();
        ++speechEngines;
        return s;
    }

    QtAudioBackend real;
    QMap<QString, AudioPlayer*> players;
    SpeechEngine* speech = nullptr;
    int speechEngines = 0;
};

bool soundExpected() {
    return qEnvironmentVariableIntValue("KAVRA_EXPECT_SOUND") == 1;
}

int threadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

}  // namespace

class TestPlatformAudio : public QObject {
    Q_OBJECT
private slots:
    void probeSaysWhatIsOff() {
        const AudioSupport support = QtAudioBackend::probe();
        qInfo() << "sound" << support.sound << support.soundWhy << "speech" << support.speech
                << support.speechWhy;
        QCOMPARE(support.sound, support.soundWhy.isEmpty());
        QCOMPARE(support.speech, support.speechWhy.isEmpty());
        // Speech plays through the same output, so it is never on without sound.
        QVERIFY(support.sound || !support.speech);
        if (soundExpected()) {
            QVERIFY2(support.sound, qPrintable(support.soundWhy));
            QVERIFY2(support.speech, qPrintable(support.speechWhy));
        }
    }

    void everyRolePlaysAndStops() {
        WatchedBackend backend;
        const AudioSupport support = backend.real.support();
        Audio audio(backend);
        audio.playSpinMusic("assets/sounds/placechip.mp3");
        audio.playSpinMusic("assets/sounds/game_tap_sound.mp3");
        audio.playSpinMusic("assets/sounds/no_such_sound.mp3");
        audio.playSpinMusic("assets/sounds/blue_wheel.mp3");
        audio.playTickSound();
        audio.playTTSMessage("Place your bets");
        audio.speakMessage("Bet accepted successfully.");
        QCOMPARE(backend.players.keys(), QStringList({"background", "effects", "tick"}));
        QVERIFY(backend.speech);

        const OutputState silent = OutputState::Off;
        if (!support.sound) {
            for (AudioPlayer* p : backend.players) QCOMPARE(p->state(), silent);
        } else {
            // The spin music lasts seconds; the player must really be playing it.
            QTRY_COMPARE_WITH_TIMEOUT(backend.players["background"]->state(), OutputState::Playing,
                                      3000);
        }
        if (!support.speech) QCOMPARE(backend.speech->state(), silent);

        audio.stopAudio();
        audio.stopTickSound();
        QTest::qWait(200);
        for (AudioPlayer* p : backend.players) QVERIFY(p->state() != OutputState::Playing);
        // Speech is never cut (that crashes the speech library): the sentence ends by itself
        // and nothing that was waiting follows it.
        QTRY_VERIFY_WITH_TIMEOUT(backend.speech->state() != OutputState::Playing, 15000);
        QCOMPARE(backend.speechEngines, 1);
    }

    // Messages in quick succession, overlapping each other: the one speech engine speaks the
    // newest when the current one ends, the process lives and no speech threads pile up.
    void quickMessagesStayOnOneEngine() {
        WatchedBackend backend;
        Audio audio(backend);
        audio.speakMessage("Welcome to Kavra Games. Good Luck");
        QTest::qWait(100);
        const int threadsAfterFirst = threadCount();
        for (int i = 0; i < 12; ++i) {
            audio.speakMessage(QStringLiteral("Win number is %1").arg(i));
            if (i % 3 == 0) audio.playTTSMessage("No more bets");
            QTest::qWait(i % 2 ? 0 : 40);
        }
        QTRY_VERIFY_WITH_TIMEOUT(backend.speech->state() != OutputState::Playing, 15000);
        QCOMPARE(backend.speechEngines, 1);
        QVERIFY2(threadCount() <= threadsAfterFirst + 2,
                 qPrintable(QStringLiteral("%1 threads, %2 after the first message")
                                .arg(threadCount())
                                .arg(threadsAfterFirst)));
        audio.stopAudio();
    }

    // The program leaving while a sentence is spoken (the last test of the run, so the process
    // tears its audio down right after): the engine lets the sentence end first, since the
    // speech library's thread would otherwise write into a closed audio context and abort.
    void leavingWhileSpeakingEndsCleanly() {
        {
            WatchedBackend backend;
            Audio audio(backend);
            audio.speakMessage("Welcome to Kavra Games. Good Luck");
            audio.speakMessage("Bet accepted successfully.");
        }
        QVERIFY(true);
    }
};

QTEST_MAIN(TestPlatformAudio)
#include "test_platform_audio.moc"
