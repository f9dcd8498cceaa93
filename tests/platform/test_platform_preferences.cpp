#include "platform/device_info.h"
#include "platform/fake/fake_platform.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace kavra;

// The real INI-backed preferences and the real device id, on files in a temporary folder.
class TestPlatformPreferences : public QObject {
    Q_OBJECT
private:
    QTemporaryDir home_;

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // The user's configuration folder is read once per process, so it is moved before any
        // preferences are opened.
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    }

    void writeReadRemoveAndReopen() {
        const QString path = home_.filePath("given/session.ini");
        {
            SettingsPreferences prefs(path);
            QCOMPARE(prefs.getString("token"), std::nullopt);
            QVERIFY(prefs.setString("token", "7"));
            QVERIFY(prefs.setString("device", "JÖRG's machine = 1; #2"));
            QVERIFY(prefs.setString("gone", "soon"));
            QCOMPARE(prefs.getString("token"), QString("7"));
            QVERIFY(prefs.remove("gone"));
            QCOMPARE(prefs.getString("gone"), std::nullopt);
            QVERIFY(prefs.remove("never-there"));
            // Written through at once: the file holds the values while the store is open.
            QVERIFY(QFile::exists(path));
            QSettings file(path, QSettings::IniFormat);
            QCOMPARE(file.value("token").toString(), QString("7"));
        }
        SettingsPreferences reopened(path);
        QCOMPARE(reopened.getString("token"), QString("7"));
        QCOMPARE(reopened.getString("device"), QString("JÖRG's machine = 1; #2"));
        QCOMPARE(reopened.getString("gone"), std::nullopt);
        QVERIFY(reopened.setString("token", ""));
        QCOMPARE(SettingsPreferences(path).getString("token"), QString(""));
    }

    void withoutAPathTheFileIsInTheUsersConfigurationFolder() {
#ifdef Q_OS_WIN
        QSKIP("the configuration folder is moved through XDG_CONFIG_HOME, which Windows ignores");
#endif
        const QString expected = home_.filePath("config/Kavra/preferences.ini");
        QVERIFY(!QFile::exists(expected));
        {
            SettingsPreferences prefs;
            QVERIFY(prefs.setString("token", "12"));
        }
        QVERIFY(QFile::exists(expected));
        QCOMPARE(SettingsPreferences().getString("token"), QString("12"));
        QCOMPARE(SettingsPreferences(expected).getString("token"), QString("12"));
    }

    void aWriteThatCannotLandReportsFailure() {
        // The folder the file should go in is a plain file.
        const QString blocker = home_.filePath("blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SettingsPreferences prefs(blocker + "/preferences.ini");
        QVERIFY(!prefs.setString("token", "7"));
    }

    void deviceIdIsNonEmptyAndStable() {
        SettingsPreferences prefs(home_.filePath("device/preferences.ini"));
        const QString first = SystemDeviceInfo(prefs).deviceId();
        QVERIFY(!first.trimmed().isEmpty());
        QCOMPARE(SystemDeviceInfo(prefs).deviceId(), first);
        SettingsPreferences reopened(home_.filePath("device/preferences.ini"));
        QCOMPARE(SystemDeviceInfo(reopened).deviceId(), first);
    }

    void deviceIdFallsBackToAKeptGeneratedId() {
        const auto noMachineId = [] { return QByteArray(); };
        const QString path = home_.filePath("fallback/preferences.ini");
        QString generated;
        {
            SettingsPreferences prefs(path);
            SystemDeviceInfo device(prefs, noMachineId);
            generated = device.deviceId();
            QVERIFY(!QUuid::fromString(generated).isNull());
            QCOMPARE(device.deviceId(), generated);
        }
        // The next run reads the same id back.
        SettingsPreferences reopened(path);
        QCOMPARE(SystemDeviceInfo(reopened, noMachineId).deviceId(), generated);
        // Another machine's store gets its own.
        FakePreferences other;
        QVERIFY(SystemDeviceInfo(other, noMachineId).deviceId() != generated);
        // A machine id, where there is one, wins and leaves the store alone. What is handed out
        // is a hash of it, the same on every run, another for another machine.
        FakePreferences untouched;
        const auto machine = [](QByteArray id) { return [id] { return id; }; };
        const QString fromMachine = SystemDeviceInfo(untouched, machine("abc123")).deviceId();
        QCOMPARE(SystemDeviceInfo(untouched, machine("abc123")).deviceId(), fromMachine);
        QVERIFY(SystemDeviceInfo(untouched, machine("abc124")).deviceId() != fromMachine);
        QVERIFY(!fromMachine.contains(QLatin1String("abc123")));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(fromMachine).hasMatch());
        QVERIFY(untouched.values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPlatformPreferences)
#include "test_platform_preferences.moc"
