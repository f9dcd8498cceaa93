/*
 * Checks how settings are built from defaults, an ini file, environment variables and command-line
 * arguments, and which session store belongs to them. Environment and arguments each win over the
 * file, and the file wins over the defaults. The environment and the test mode of QStandardPaths
 * belong to the whole process, so a test that sets a variable clears it again. The last tests open
 * SettingsPreferences on a store path to see that two sessions stay apart and which permissions
 * the file and its folder end up with.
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
        // With no probe target given, the connectivity probe goes to the demo server as well.
        const auto probe = s.probeHostPort();
        QCOMPARE(probe.host, QString("127.0.0.1"));
        QCOMPARE(probe.port, quint16(7373));
    }

    // The file sets every key used here. The environment then replaces the REST address and an
    // argument the live address, while phone, e-mail and probe target stay as the file has them.
    void laterSourcesOverrideEarlierOnes() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("kavra.ini");
        {
            // The block closes the file at its end, so the text is on disk before load() reads it.
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                "rest_url=https://ini.example/api\nlive_url=https://ini.example\n"
                "support_phone=+44 "
                "1\nsupport_email=help@ini.example\nprobe_target=probe.example:443\n");
        }
        qputenv("KAVRA_REST_URL", "https://env.example/api/");
        // A value in the environment of whoever runs the tests would compete with the argument
        // below.
        qunsetenv("KAVRA_LIVE_URL");
        // The --config option has to be looked up before the file can be read, yet --live-url from
        // the same list still wins over that file.
        const Settings s =
            Settings::load({"--config", ini, "--live-url", "https://args.example:8443"});
        // Cleared before the comparisons, because a failed QCOMPARE returns at once and would
        // leave the variable set for later tests.
        qunsetenv("KAVRA_REST_URL");
        QCOMPARE(s.restBaseUrl, QString("https://env.example/api/"));
        QCOMPARE(s.liveUrl, QString("https://args.example:8443"));
        QCOMPARE(s.supportPhone, QString("+44 1"));
        QCOMPARE(s.supportEmail, QString("help@ini.example"));
        QCOMPARE(s.probeHostPort().host, QString("probe.example"));
        QCOMPARE(s.probeHostPort().port, quint16(443));
        // A base address without a trailing slash still puts endpoints under it.
        Settings t;
        // Without the slash, plain joining would give "apiprofile/7", and URL resolution would
        // replace "api" altogether.
        t.restBaseUrl = "https://ini.example/api";
        QCOMPARE(t.endpoint("profile/7"), QString("https://ini.example/api/profile/7"));
    }

    void badValuesAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("problems");
        QTest::newRow("not a url") << QStringList{"--rest-url", "not a url"} << 1;
        // The address is well formed and uses the --name=value spelling, so the scheme alone is
        // the reason for refusal.
        QTest::newRow("other scheme") << QStringList{"--live-url=ftp://x"} << 1;
        QTest::newRow("missing value") << QStringList{"--rest-url"} << 1;
        // Neither the unknown option nor the value behind it counts as a problem.
        QTest::newRow("unknown options left alone") << QStringList{"--assets", "/tmp"} << 0;
    }
    void badValuesAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(int, problems);
        Settings s;
        QCOMPARE(s.applyArguments(args).size(), problems);
        // A refused value is reported and leaves the earlier one in place, here the default of a
        // fresh Settings.
        QCOMPARE(s.restBaseUrl, Settings().restBaseUrl);
        QCOMPARE(s.liveUrl, Settings().liveUrl);
    }

    // The session lives beside the settings file in use, so two instances started with two
    // settings files sign in as two players; the standard file keeps the standard store.
    void sessionStoreLivesBesideTheSettingsFile() {
        // Test mode moves the standard locations elsewhere, so the user's real settings are
        // neither read nor written.
        QStandardPaths::setTestModeEnabled(true);
        // If it were set, this variable would name the settings file for the load below, which is
        // meant to find the standard one.
        qunsetenv("KAVRA_CONFIG");
        QTemporaryDir dir;
        const Settings standard = Settings::load({});
        QCOMPARE(standard.sessionStorePath(),
                 QFileInfo(Settings::standardIniPath()).absoluteDir().filePath("preferences.ini"));

        // Neither a.ini nor b.ini is ever created: the store path follows from the name alone, so
        // a.ini gives a.session.ini in the same folder. One name comes by argument and the other
        // by environment, which covers both ways.
        const Settings a = Settings::load({"--config", dir.filePath("a.ini")});
        qputenv("KAVRA_CONFIG", dir.filePath("b.ini").toUtf8());
        const Settings b = Settings::load({});
        qunsetenv("KAVRA_CONFIG");
        QCOMPARE(a.sessionStorePath(), dir.filePath("a.session.ini"));
        QCOMPARE(b.sessionStorePath(), dir.filePath("b.session.ini"));

        {
            // Both stores are open at once and use the same key, as two running instances would.
            // They are destroyed at the end of the block, so the values below are read by new
            // objects.
            SettingsPreferences first(a.sessionStorePath());
            SettingsPreferences second(b.sessionStorePath());
            QVERIFY(first.setString("token", "42"));
            QVERIFY(second.setString("token", "77"));
        }
        QCOMPARE(SettingsPreferences(a.sessionStorePath()).getString("token"), QString("42"));
        QCOMPARE(SettingsPreferences(b.sessionStorePath()).getString("token"), QString("77"));
    }

    // The session file holds the user id: the user's alone, in a folder of the user's alone
    // where the folder is the application's own; a folder the user named keeps its modes.
    void sessionFileIsTheUsersAlone_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("fileExisted");  // world-readable, from an earlier version
        QTest::addColumn<int>("folderMode");    // expected afterwards
        QTest::newRow("folder made by the store") << "new" << false << 0700;
        QTest::newRow("standard folder, readable by all") << "standard" << true << 0700;
        QTest::newRow("folder named by the user") << "named" << true << 0755;
    }
    void sessionFileIsTheUsersAlone() {
#ifdef Q_OS_WIN
        QSKIP("the user's profile folder is the user's own");
#else
        QFETCH(QString, where);
        QFETCH(bool, fileExisted);
        QFETCH(int, folderMode);
        QStandardPaths::setTestModeEnabled(true);
        QTemporaryDir dir;
        // This is mode 0755. A folder left alone therefore ends as 0755, and one the store has
        // tightened as 0700.
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther;
        // Neither "new" nor "Kavra" exists yet, so the store has to create the folder itself.
        QString folder = dir.filePath("new/Kavra");
        if (where == "standard") {
            // This folder lies outside the temporary directory. It may be left from an earlier
            // run, so it is loosened again first.
            folder = QFileInfo(Settings::standardIniPath()).absolutePath();
            QDir().mkpath(folder);
            QVERIFY(QFile::setPermissions(folder, open));
        } else if (where == "named") {
            folder = dir.path();
            QVERIFY(QFile::setPermissions(folder, open));
        }
        const QString path = QDir(folder).filePath("preferences.ini");
        // A file left in the standard folder would hide whether the store starts from the state
        // the row describes. Nothing to remove is fine.
        QFile::remove(path);
        if (fileExisted) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("[General]\ntoken=7\n");
            old.close();
            // The old file starts as 0644 and has to be 0600 as soon as the store is opened.
            QVERIFY(QFile::setPermissions(
                path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // Builds a Unix mode from the owner, group and other flags: ReadOwner and WriteOwner give
        // 0400 | 0200 = 0600. Qt also reports flags for the current user, so comparing the raw
        // sets would not work. A failed comparison prints decimal numbers, 384 for 0600.
        const auto mode = [](const QString& p) {
            const QFile::Permissions f = QFile::permissions(p);
            int m = 0;
            const std::pair<QFile::Permission, int> bits[] = {
                {QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
                {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
                {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01}};
            for (const auto& [flag, bit] : bits)
                if (f.testFlag(flag)) m |= bit;
            return m;
        };
        {
            SettingsPreferences prefs(path);
            QCOMPARE(mode(path), 0600);  // before any write
            QVERIFY(prefs.setString("token", "42"));
            QVERIFY(prefs.setString("device", "d"));
            QVERIFY(prefs.remove("token"));
        }
        // Checked again after the writes, since a save that puts a new file in place of the old
        // one could bring back wider permissions.
        QCOMPARE(mode(path), 0600);
        QCOMPARE(mode(folder), folderMode);
        QCOMPARE(SettingsPreferences(path).getString("device"), QString("d"));
        // The temporary directory removes itself, but the file in the standard folder has to be
        // removed by hand.
        if (where == "standard") QFile::remove(path);
#endif
    }
};

QTEST_GUILESS_MAIN(TestShellSettings)
#include "test_shell_settings.moc"
