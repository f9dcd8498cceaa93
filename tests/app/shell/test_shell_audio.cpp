#include "app/shell/audio.h"
#include "platform/fake/fake_platform.h"

#include <QTest>

using namespace kavra;

class TestShellAudio : public QObject {
    Q_OBJECT
private slots:
    void routing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("player");
        QTest::newRow("chip place") << "assets/sounds/placechip.mp3"
                                    << "effects";
        QTest::newRow("coin splash") << "assets/sounds/coin_splash.mp3"
                                     << "effects";
        QTest::newRow("tick as a sound") << "assets/sounds/tick.mp3"
                                         << "effects";
        QTest::newRow("roulette spin") << "assets/sounds/roulette_wheel_new.mp3"
                                       << "background";
        QTest::newRow("card tap") << "assets/sounds/game_tap_sound.mp3"
                                  << "background";
        QTest::newRow("case matters") << "assets/sounds/COIN.mp3"
                                      << "background";
    }
    void routing() {
        QFETCH(QString, path);
        QFETCH(QString, player);
        FakeAudioBackend backend;
        Audio audio(backend);
        audio.playSpinMusic(path);
        const QString source = path.mid(QString("assets/").size());
        QCOMPARE(backend.log,
                 QStringList({player + ": stop", player + ": once", player + ": play " + source}));
    }

    void playersAreMadeAtFirstUseAndShared() {
        FakeAudioBackend backend;
        Audio audio(backend);
        QCOMPARE(backend.playersCreated, 0);
        audio.playSpinMusic("assets/sounds/blue_wheel.mp3");
        audio.playSpinMusic("assets/sounds/game_tap_sound.mp3");  // stops the spin music
        QCOMPARE(backend.playersCreated, 1);
        QCOMPARE(backend.linesFor("background:").count("background: stop"), 2);
    }

    void tickPlayerAndStopAudio() {
        FakeAudioBackend backend;
        Audio audio(backend);
        audio.playSpinMusic("assets/sounds/blue_wheel.mp3");
        audio.playSpinMusic("assets/sounds/placechip.mp3");
        audio.playTickSound();
        audio.playTTSMessage("Last Call");
        backend.log.clear();
        audio.stopAudio();
        QCOMPARE(backend.log, QStringList({"background: stop", "effects: stop", "tts#1: stop"}));
        audio.stopTickSound();
        QCOMPARE(backend.log.last(), QString("tick: stop"));
    }

    void sharedSpeech() {
        FakeAudioBackend backend;
        Audio audio(backend);
        audio.playTTSMessage("No more bets");
        audio.playTTSMessage("Last Call");
        QCOMPARE(backend.speechEnginesCreated, 1);
        QCOMPARE(backend.log, QStringList({"tts#1: language en-US", "tts#1: rate 0.5",
                                           "tts#1: speak No more bets", "tts#1: language en-US",
                                           "tts#1: rate 0.5", "tts#1: speak Last Call"}));
    }

    // Two speech engines synthesising at once crash the speech library, so every message goes
    // to the one engine, cutting the message before it.
    void perMessageSpeechCutsThePreviousMessageOnOneEngine() {
        FakeAudioBackend backend;
        Audio audio(backend);
        audio.speakMessage("Bet accepted successfully.");
        audio.playTTSMessage("No more bets");
        audio.speakMessage("Welcome to Kavra Games. Good Luck");
        QCOMPARE(backend.speechEnginesCreated, 1);
        QCOMPARE(backend.linesFor("tts#1: s"),
                 QStringList({"tts#1: stop", "tts#1: speak Bet accepted successfully.",
                              "tts#1: speak No more bets", "tts#1: stop",
                              "tts#1: speak Welcome to Kavra Games. Good Luck"}));
    }

    void failuresAreSwallowed() {
        FakeAudioBackend backend;
        Audio audio(backend);
        backend.missingAssets.insert("sounds/nothing.mp3");
        audio.playSpinMusic("assets/sounds/nothing.mp3");
        QCOMPARE(backend.linesFor("background: play").size(), 0);

        backend.failEverything = true;
        audio.playSpinMusic("assets/sounds/placechip.mp3");
        audio.playTickSound();
        audio.playTTSMessage("x");
        audio.speakMessage("y");
        audio.stopAudio();
        audio.stopTickSound();
        QVERIFY(backend.linesFor("background: play").isEmpty());
    }

    void stopAudioEndsAtTheFirstFailure_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("stopped");
        QTest::newRow("background fails") << "background: stop" << QStringList{};
        QTest::newRow("effects fails") << "effects: stop" << QStringList{"background: stop"};
        QTest::newRow("speech fails")
            << "tts#1: stop" << QStringList{"background: stop", "effects: stop"};
    }
    void stopAudioEndsAtTheFirstFailure() {
        QFETCH(QString, failing);
        QFETCH(QStringList, stopped);
        FakeAudioBackend backend;
        Audio audio(backend);
        audio.playSpinMusic("assets/sounds/blue_wheel.mp3");
        audio.playSpinMusic("assets/sounds/placechip.mp3");
        audio.playTTSMessage("x");
        backend.log.clear();
        backend.failingCalls.insert(failing);
        audio.stopAudio();
        QCOMPARE(backend.log, stopped);
    }
};

QTEST_GUILESS_MAIN(TestShellAudio)
#include "test_shell_audio.moc"
