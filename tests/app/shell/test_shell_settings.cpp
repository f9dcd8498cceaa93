/*
 * Checks how Settings collects its values, refuses bad ones and picks the place of the session
 * store. Values come from defaults, then the ini file, the environment and the arguments, each
 * overriding the ones before. Environment variables belong to the whole process, so the tests
 * clear what they set as soon as load() has read it.
 */
#include "app/shell/settings.h"
#include "platform/preferences.h"

#include <QStandardPaths>

#include <QTemporaryDir>
#include <QTest>

using namespace kavra;

class TestShellSettings : public QObject {
    Q_OBJECT
private slots:
    void defaultsPointAtTheDemoServer() {
        const Settings s;
        QCOMPARE(s.endpoint("login"), QString("http://127.0.0.1:7373/api/login"));
        QCOMPARE(s.liveUrl, QString("http://127.0.0.1:7373"));
        const auto probe = s.probeHostPort();
        QCOMPARE(probe.host, QString("127.0.0.1"));
        QCOMPARE(probe.port, quint16(7373));
    }

    void laterSourcesOverrideEarlierOnes() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("kavra.ini");
        {
            // The inner block destroys the QFile, which flushes and closes it before load() reads
            // the file.
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                "rest_url=https://ini.example/api\nlive_url=https://ini.example\n"
                "support_phone=+44 "
                "1\nsupport_email=help@ini.example\nprobe_target=probe.example:443\n");
        }
        // rest_url is now in both the ini file and the environment, live_url in both the ini file
        // and the arguments, and the rest in the ini file alone, so each result shows which source
        // won.
        qputenv("KAVRA_REST_URL", "https://env.example/api/");
        qunsetenv("KAVRA_LIVE_URL");
        const Settings s =
            Settings::load({"--config", ini, "--live-url", "https://args.example:8443"});
        qunsetenv("KAVRA_REST_URL");
        QCOMPARE(s.restBaseUrl, QString("https://env.example/api/"));
        QCOMPARE(s.liveUrl, QString("https://args.example:8443"));
        QCOMPARE(s.supportPhone, QString("+44 1"));
        QCOMPARE(s.supportEmail, QString("help@ini.example"));
        QCOMPARE(s.probeHostPort().host, QString("probe.example"));
        QCOMPARE(s.probeHostPort().port, quint16(443));
        // A base address without a trailing slash still puts endpoints under it.
        Settings t;
        // The address set from the environment ended in a slash and this one does not.
        t.restBaseUrl = "https://ini.example/api";
        QCOMPARE(t.endpoint("profile/7"), QString("https://ini.example/api/profile/7"));
    }

    void badValuesAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("problems");
        QTest::newRow("not a url") << QStringList{"--rest-url", "not a url"} << 1;
        QTest::newRow("other scheme") << QStringList{"--live-url=ftp://x"} << 1;
        QTest::newRow("missing value") << QStringList{"--rest-url"} << 1;
        // Options that Settings does not know may belong to other parts of the program, so they
        // count as no problem.
        QTest::newRow("unknown options left alone") << QStringList{"--assets", "/tmp"} << 0;
    }
    void badValuesAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, problems);
        Settings s;
        // applyArguments returns one entry per problem, and a refused value leaves the field at
        // its default.
        QCOMPARE(s.applyArguments(args).size(), problems);
        QCOMPARE(s.restBaseUrl, Settings().restBaseUrl);
        QCOMPARE(s.liveUrl, Settings().liveUrl);
    }

    // The session lives beside the settings file in use, so two instances started with two
    // settings files sign in as two players; the standard file keeps the standard store.
    void sessionStoreLivesBesideTheSettingsFile() {
        // Test mode moves Qt's standard locations aside, so the user's own files are not touched.
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("KAVRA_CONFIG");
        QTemporaryDir dir;
        const Settings standard = Settings::load({});
        QCOMPARE(standard.sessionStorePath(),
                 QFileInfo(Settings::standardIniPath()).absoluteDir().filePath("preferences.ini"));

        // Neither a.ini nor b.ini is created; the store's path is derived from the name alone,
        // a.ini giving a.session.ini.
        const Settings a = Settings::load({"--config", dir.filePath("a.ini")});
        qputenv("KAVRA_CONFIG", dir.filePath("b.ini").toUtf8());
        const Settings b = Settings::load({});
        qunsetenv("KAVRA_CONFIG");
        QCOMPARE(a.sessionStorePath(), dir.filePath("a.session.ini"));
        QCOMPARE(b.sessionStorePath(), dir.filePath("b.session.ini"));

        {
            // Both stores are open together and write the same key. They are destroyed before new
            // objects read the values back.
            SettingsPreferences first(a.sessionStorePath());
            SettingsPreferences second(b.sessionStorePath());
            QVERIFY(first.setString("token", "42"));
            QVERIFY(second.setString("token", "77"));
        }
        QCOMPARE(SettingsPreferences(a.sessionStorePath()).getString("token"), QString("42"));
        QCOMPARE(SettingsPreferences(b.sessionStorePath()).getString("token"), QString("77"));
    }
};

// No widget is used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestShellSettings)
#include "test_shell_settings.moc"
