/*
 * Tests how Audio spreads sounds and speech over its backend: which player a sound file goes to,
 * when players and the speech engine are made, what gets stopped, and what happens when the
 * backend throws. Most tests drive Audio with FakeAudioBackend and compare its log of calls, where
 * order counts. The failure test uses StepFailingBackend, defined here, which throws at one chosen
 * step of one role. Starting a sound also logs a stop, so tests about stopping clear the log
 * first.
 */
#include "app/shell/audio.h"
#include "platform/audio_backend.h"
#include "platform/fake/fake_platform.h"

#include <QTest>
#include <stdexcept>

using namespace kavra;

namespace {

// Audio whose one role fails at one step: the call throws (a std::exception, or something else
// entirely) before it does anything. Every other call is written to `log`.
class StepFailingBackend final : public AudioBackend {
public:
    // Role and step must match the words passed to call() exactly. A misspelt pair would never
    // throw, which is what the failure count is there to reveal.
    StepFailingBackend(QString role, QString step, bool foreignThrow)
        : role_(std::move(role)), step_(std::move(step)), foreignThrow_(foreignThrow) {}

    // The call comes before the player is made, so a failing create leaves nothing behind. The
    // player keeps a reference to this backend, which must therefore outlive the Audio using it;
    // the tests declare the backend first so that it is destroyed last.
    std::unique_ptr<AudioPlayer> createPlayer(const QString& role) override {
        call(role, QStringLiteral("create"));
        return std::make_unique<Player>(*this, role);
    }
    std::unique_ptr<SpeechEngine> createSpeechEngine() override {
        call(QStringLiteral("speech"), QStringLiteral("create"));
        return std::make_unique<Speech>(*this);
    }

    QStringList log;
    // Counts the throws, so that a test can tell a swallowed failure from a step that was never
    // reached.
    int failures = 0;

private:
    // Each step passes through here before doing anything. The failing step throws without being
    // logged, so a line in the log means that the call went through.
    void call(const QString& role, const QString& step, const QString& detail = {}) {
        if (role == role_ && step == step_) {
            ++failures;
            // An int is not a std::exception, so a handler for that type alone would let it out.
            if (foreignThrow_) throw 42;
            throw std::runtime_error("audio backend failure");
        }
        // Gives lines such as "tick: play sounds/tick.mp3", or "tick: stop" without a trailing
        // space when there is no detail.
        log << role + QStringLiteral(": ") + step + (detail.isEmpty() ? QString() : " " + detail);
    }

    struct Player final : AudioPlayer {
        Player(StepFailingBackend& b, QString r) : backend(b), role(std::move(r)) {}
        // Even this query can be made to throw. It may log from a const method because the backend
        // is held by reference. Answering false means that the player still counts as usable.
        bool isDisposed() const override {
            backend.call(role, QStringLiteral("isDisposed"));
            return false;
        }
        void stop() override { backend.call(role, QStringLiteral("stop")); }
        void setPlayOnce() override { backend.call(role, QStringLiteral("setPlayOnce")); }
        void play(const QString& source) override {
            backend.call(role, QStringLiteral("play"), source);
        }
        // Does not go through call(), so reading the state neither fails nor shows up in the log.
        OutputState state() const override { return OutputState::Idle; }
        StepFailingBackend& backend;
        QString role;
    };
    struct Speech final : SpeechEngine {
        explicit Speech(StepFailingBackend& b) : backend(b) {}
        // The language and the rate are not logged, unlike the spoken text, which the failure test
        // looks for.
        void setLanguage(const QString&) override {
            backend.call(QStringLiteral("speech"), QStringLiteral("setLanguage"));
        }
        void setRate(double) override {
            backend.call(QStringLiteral("speech"), QStringLiteral("setRate"));
        }
        void speak(const QString& text) override {
            backend.call(QStringLiteral("speech"), QStringLiteral("speak"), text);
        }
        void stop() override { backend.call(QStringLiteral("speech"), QStringLiteral("stop")); }
        OutputState state() const override { return OutputState::Idle; }
        StepFailingBackend& backend;
    };

    QString role_;
    QString step_;
    bool foreignThrow_;
};

}  // namespace

// Each test makes its own backend and Audio, so counts such as playersCreated start from zero.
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
        // coin_splash.mp3 goes to the effects player but COIN.mp3 does not, so names are matched
        // with regard to case.
        QTest::newRow("case matters") << "assets/sounds/COIN.mp3"
                                      << "background";
    }
    // One call must give exactly three steps in this order: stop what the player was doing, set it
    // to play once, then play.
    void routing() {
        QFETCH(QString, path);
        QFETCH(QString, player);
        FakeAudioBackend backend;
        Audio audio(backend);
        audio.playSpinMusic(path);
        // The backend gets the path without its leading folder: assets/sounds/tick.mp3 becomes
        // sounds/tick.mp3.
        const QString source = path.mid(QString("assets/").size());
        QCOMPARE(backend.log,
                 QStringList({player + ": stop", player + ": once", player + ": play " + source}));
    }

    // Building an Audio makes no player. Two sounds of the same role share one, and the two stops,
    // one for each sound, show that the second cuts off the first.
    void playersAreMadeAtFirstUseAndShared() {
        FakeAudioBackend backend;
        Audio audio(backend);
        QCOMPARE(backend.playersCreated, 0);
        audio.playSpinMusic("assets/sounds/blue_wheel.mp3");
        audio.playSpinMusic("assets/sounds/game_tap_sound.mp3");  // stops the spin music
        QCOMPARE(backend.playersCreated, 1);
        QCOMPARE(backend.linesFor("background:").count("background: stop"), 2);
    }

    // stopAudio reaches the background player, the effects player and the speech engine, in that
    // order. The tick is left running and has its own stopTickSound.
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

    // playTTSMessage sets language and rate again before each sentence and sends no stop first,
    // although both sentences use the same engine.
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
        // The prefix picks out the stop and speak lines and leaves out language and rate.
        // speakMessage sends a stop before it speaks; playTTSMessage adds none of its own, hence
        // the single line in the middle.
        QCOMPARE(backend.linesFor("tts#1: s"),
                 QStringList({"tts#1: stop", "tts#1: speak Bet accepted successfully.",
                              "tts#1: speak No more bets", "tts#1: stop",
                              "tts#1: speak Welcome to Kavra Games. Good Luck"}));
    }

    // Where the machine cannot speak, every sentence goes to the captions instead (both speech
    // patterns); where it can, the captions hear nothing.
    void captionsOnlyWhenSpeechIsOff_data() {
        QTest::addColumn<bool>("speechOff");
        QTest::newRow("speech off") << true;
        QTest::newRow("speech on") << false;
    }
    // The two ways of speaking are used once each. With speech off both sentences reach the
    // captions in order and none is spoken; with speech on it is the other way round.
    void captionsOnlyWhenSpeechIsOff() {
        QFETCH(bool, speechOff);
        FakeAudioBackend backend;
        backend.speechOff = speechOff;
        Audio audio(backend);
        QStringList captions;
        audio.setCaptions([&](const QString& text) { captions << text; });
        audio.speakMessage("Not enough wallet balance!");
        audio.playTTSMessage("Wait for Next Round");
        QCOMPARE(audio.canSpeak(), !speechOff);
        QCOMPARE(captions, speechOff
                               ? QStringList({"Not enough wallet balance!", "Wait for Next Round"})
                               : QStringList());
        QCOMPARE(backend.linesFor("tts#1: speak").size(), speechOff ? 0 : 2);
    }

    void missingAssetIsNotPlayed() {
        FakeAudioBackend backend;
        Audio audio(backend);
        // The entry has no "assets/" in front because the backend sees the path after Audio has
        // cut that off.
        backend.missingAssets.insert("sounds/nothing.mp3");
        QVERIFY_THROWS_NO_EXCEPTION(audio.playSpinMusic("assets/sounds/nothing.mp3"));
        QCOMPARE(backend.linesFor("background: play").size(), 0);
        // A missing file must not spoil the player: the next sound on the same role still plays.
        audio.playSpinMusic("assets/sounds/blue_wheel.mp3");
        QCOMPARE(backend.linesFor("background: play"),
                 QStringList({"background: play sounds/blue_wheel.mp3"}));
    }

    // A backend that fails at one step of one role; every operation of Audio is then run, and
    // none may let the failure out. The other roles keep working.
    void failuresAreSwallowed_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("foreignThrow");
        // Three player roles with five steps each give 15 rows, speech adds five, and the last row
        // repeats one step with a throw of another type: 21 in all. Keep these words in line with
        // those StepFailingBackend passes to call().
        const QStringList playerSteps{"create", "isDisposed", "stop", "setPlayOnce", "play"};
        for (const QString role : {"background", "effects", "tick"})
            for (const QString& step : playerSteps)
                QTest::addRow("%s %s", qPrintable(role), qPrintable(step)) << role << step << false;
        for (const QString step : {"create", "setLanguage", "setRate", "speak", "stop"})
            QTest::addRow("speech %s", qPrintable(step)) << "speech" << step << false;
        QTest::newRow("effects play, not a std::exception") << "effects"
                                                            << "play" << true;
    }
    void failuresAreSwallowed() {
        QFETCH(QString, role);
        QFETCH(QString, step);
        QFETCH(bool, foreignThrow);
        StepFailingBackend backend(role, step, foreignThrow);
        Audio audio(backend);
        // Twice, so that each role is used again after a failure (a player that failed to be
        // made is asked for anew).
        for (int round = 0; round < 2; ++round) {
            // The calls below touch all four roles: this sound goes to the background player, the
            // next to effects, then come the tick and both ways of speaking. The stops follow once
            // there is something to stop.
            QVERIFY_THROWS_NO_EXCEPTION(audio.playSpinMusic("assets/sounds/blue_wheel.mp3"));
            QVERIFY_THROWS_NO_EXCEPTION(audio.playSpinMusic("assets/sounds/placechip.mp3"));
            QVERIFY_THROWS_NO_EXCEPTION(audio.playTickSound());
            QVERIFY_THROWS_NO_EXCEPTION(audio.playTTSMessage("No more bets"));
            QVERIFY_THROWS_NO_EXCEPTION(audio.speakMessage("Bet accepted successfully."));
            QVERIFY_THROWS_NO_EXCEPTION(audio.stopTickSound());
            QVERIFY_THROWS_NO_EXCEPTION(audio.stopBackground());
            QVERIFY_THROWS_NO_EXCEPTION(audio.stopAudio());
        }
        // Without this a row would pass even if Audio never called the step it is meant to break.
        QVERIFY2(backend.failures > 0, "the failing step was never reached");
        // The roles that did not fail still did their work.
        const QStringList expected{"background: play sounds/blue_wheel.mp3",
                                   "effects: play sounds/placechip.mp3",
                                   "tick: play sounds/tick.mp3", "speech: speak No more bets",
                                   "speech: speak Bet accepted successfully."};
        // Lines of the failing role are skipped, since they may be absent. For the tick role that
        // leaves four lines to find, for speech three.
        for (const QString& line : expected)
            if (!line.startsWith(role + ":"))
                QVERIFY2(backend.log.contains(line), qPrintable(line));
    }

    // The rows follow the order in which stopAudio works. The list holds what was stopped before
    // the failure, so a failure in the background player leaves the other two unstopped.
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
        // Set after the sounds have started, because playing a sound also stops its player first
        // and would meet the failure too early.
        backend.failingCalls.insert(failing);
        // The failure must stay inside stopAudio; an exception leaving it would fail the test.
        audio.stopAudio();
        // The failing call is not logged itself. When effects fails, the log holds the background
        // stop alone, and speech is not reached.
        QCOMPARE(backend.log, stopped);
    }
};

QTEST_GUILESS_MAIN(TestShellAudio)
#include "test_shell_audio.moc"
