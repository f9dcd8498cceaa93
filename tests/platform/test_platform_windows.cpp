// The platform seams in their Windows form, on the system they run on (Wine in the suite): the
// speech API's voice and rate, sound that stays silent where the machine cannot play, the
// machine id across a reinstall, keep-awake, and reachability without a network backend.
#include "platform/audio_backend.h"
#include "platform/device_info.h"
#include "platform/keep_awake.h"
#include "platform/preferences.h"
#include "platform/reachability.h"
#include "platform/system_speech.h"
#include "platform/windows_speech.h"

#include <QSignalSpy>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <exception>

#include <objbase.h>

using namespace kavra;

class TestPlatformWindows : public QObject {
    Q_OBJECT
private slots:
    // The host program opens the UI thread's COM apartment before anything else runs.
    void initTestCase() { QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void cleanupTestCase() { CoUninitialize(); }

    void voiceForALanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("attributes");
        QTest::newRow("en-US") << "en-US"
                               << "Language=409";
        QTest::newRow("de-DE") << "de-DE"
                               << "Language=407";
        QTest::newRow("not a language") << "no such tongue"
                                        << "";
    }
    void voiceForALanguage() {
        QFETCH(QString, language);
        QFETCH(QString, attributes);
        QCOMPARE(QString::fromStdWString(sapiLanguageAttributes(language)), attributes);
    }

    void rateOnTheSpeechApiScale_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("sapi");
        QTest::newRow("slowest") << 0.0 << -10;
        QTest::newRow("ordinary") << 0.5 << 0;
        QTest::newRow("fastest") << 1.0 << 10;
        QTest::newRow("beyond") << 3.0 << 10;
        QTest::newRow("below") << -1.0 << -10;
        QTest::newRow("not a number") << std::nan("") << 0;
    }
    void rateOnTheSpeechApiScale() {
        QFETCH(double, rate);
        QFETCH(int, sapi);
        QCOMPARE(sapiRate(rate), long(sapi));
    }

    // The speech API's own engine: each call works or fails as an exception, which the sound
    // service swallows; none may crash (Wine's voice answers "not implemented" to Speak).
    void speechEngineFailsOnlyAsExceptions() {
        if (const QString why = systemSpeechShortfall(); !why.isEmpty())
            QSKIP(qPrintable("no voice on this machine: " + why));
        std::unique_ptr<SpeechEngine> engine = createSystemSpeechEngine();
        QVERIFY(engine);
        const auto attempt = [](auto&& step) {
            try {
                step();
            } catch (const std::exception& e) {
                qInfo() << "speech:" << e.what();
            }
        };
        attempt([&] { engine->setLanguage(QStringLiteral("en-US")); });
        attempt([&] { engine->setRate(0.5); });
        attempt([&] { engine->speak(QStringLiteral("Please place your bets")); });
        attempt([&] { engine->stop(); });
        QVERIFY(engine->state() != OutputState::Off);
    }

    // Where the machine cannot play (no output device, or no MP3 decoder in its Media
    // Foundation), both kinds of output are silent stand-ins, with the reason.
    void soundIsSilentWhereTheMachineCannotPlay() {
        QtAudioBackend backend;
        const AudioSupport& support = backend.support();
        if (support.sound) QSKIP("this machine plays sound");
        QVERIFY(!support.soundWhy.isEmpty());
        QVERIFY(!support.speech);
        auto player = backend.createPlayer(QStringLiteral("effects"));
        player->setPlayOnce();
        player->play(QStringLiteral("sounds/placechip.mp3"));
        QCOMPARE(player->state(), OutputState::Off);
        auto speech = backend.createSpeechEngine();
        speech->speak(QStringLiteral("No more bets"));
        QCOMPARE(speech->state(), OutputState::Off);
    }

    // A reinstall starts with no stored preferences; the id comes from the machine all the same.
    void machineIdSurvivesAReinstall() {
        QVERIFY(!QSysInfo::machineUniqueId().isEmpty());
        QTemporaryDir first;
        QTemporaryDir second;
        SettingsPreferences before(first.filePath(QStringLiteral("preferences.ini")));
        SettingsPreferences after(second.filePath(QStringLiteral("preferences.ini")));
        const QString id = SystemDeviceInfo(before).deviceId();
        QVERIFY(!id.isEmpty());
        QCOMPARE(SystemDeviceInfo(after).deviceId(), id);
        QVERIFY(!after.getString(QStringLiteral("generated_device_id")));
    }

    void keepAwakeAsksTheSystemOnce() {
        SystemKeepAwake awake;
        QVERIFY(awake.enable());
        QVERIFY(awake.enable());
    }

    // Qt's network-information backend is never asked (under Wine it never answers): the
    // probe starts at once and tells a listening server from a closed port.
    void reachabilityProbesWithoutABackend() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 open = server.serverPort();
        TcpReachability reachable(QStringLiteral("127.0.0.1"), open, 3000);
        QSignalSpy answers(this, &TestPlatformWindows::answered);
        reachable.check(this, [this](bool ok) { emit answered(ok); });
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, 5000);
        QCOMPARE(answers.takeFirst().at(0).toBool(), true);

        server.close();
        TcpReachability closed(QStringLiteral("127.0.0.1"), open, 3000);
        // A refusal may be reported while the connection is still being made.
        closed.check(this, [this](bool ok) { emit answered(ok); });
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, 5000);
        QCOMPARE(answers.takeFirst().at(0).toBool(), false);
    }

signals:
    void answered(bool ok);
};

QTEST_MAIN(TestPlatformWindows)
#include "test_platform_windows.moc"
