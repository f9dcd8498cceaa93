#include "platform/keep_awake.h"
#include "platform/window_manager.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace kavra;

namespace {

// Collects what the platform layer logs while it lives, and passes every message on.
class PlatformLog {
public:
    PlatformLog() {
        current_ = this;
        previous_ = qInstallMessageHandler(&PlatformLog::handle);
    }
    ~PlatformLog() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (current_ && context.category && QByteArray(context.category) == "kavra.platform")
            current_->lines << text;
        if (current_ && current_->previous_) current_->previous_(type, context, text);
    }
    static inline PlatformLog* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace

// The real window manager and keep-awake as they run on a machine without a display server or
// a session bus (the process starts without DBUS_SESSION_BUS_ADDRESS, see main): whatever they
// cannot do, they log and report, and they never crash.
class TestPlatformDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("kavra.platform.debug=true"));
    }

    // The platform's debug lines are off unless a logging rule asks for them, as the client's
    // others are: what it cannot do is said once, on request.
    void debugLinesAreOffUnlessAsked() {
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
            QSKIP("the environment sets logging rules of its own");
        auto window = std::make_unique<QWidget>();
        QtWindowManager wm(window.get());
        window.reset();
        PlatformLog log;
        // The other cases read the debug lines: the rule comes back however this one ends.
        const auto askAgain = qScopeGuard(
            [] { QLoggingCategory::setFilterRules(QStringLiteral("kavra.platform.debug=true")); });
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!wm.show());
        QCOMPARE(log.lines.size(), 0);
        QLoggingCategory::setFilterRules(QStringLiteral("kavra.platform.debug=true"));
        QVERIFY(!wm.show());
        QCOMPARE(log.lines.size(), 1);
    }

    void keepAwakeWithoutASessionBus() {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the display awake without a session bus");
#endif
        PlatformLog log;
        {
            SystemKeepAwake awake;
            QVERIFY(!awake.enable());
            QCOMPARE(log.lines.size(), 1);
            QVERIFY2(log.lines.front().contains("no session bus"), qPrintable(log.lines.front()));
            // One attempt per run: later calls stay cheap and quiet.
            QVERIFY(!awake.enable());
            QCOMPARE(log.lines.size(), 1);
        }
        QCOMPARE(log.lines.size(), 1);
    }

    void windowManagerDrivesTheWindow() {
        QWidget window;
        QtWindowManager wm(&window);
        QSignalSpy entered(&wm, &WindowManager::enteredFullScreen);
        QSignalSpy left(&wm, &WindowManager::leftFullScreen);
        QSignalSpy minimized(&wm, &WindowManager::minimized);
        QSignalSpy restored(&wm, &WindowManager::restored);

        QVERIFY(wm.ensureInitialized());
        QVERIFY(wm.applyOptions(WindowOptions{}));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(wm.show());
        QVERIFY(window.isVisible());
        QVERIFY(wm.isFullScreen());
        QCOMPARE(entered.count(), 1);
        QVERIFY(wm.focus());

        QVERIFY(wm.setFullScreen(false));
        QVERIFY(!wm.isFullScreen());
        QCOMPARE(left.count(), 1);
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        QCOMPARE(minimized.count(), 1);
        QVERIFY(wm.setFullScreen(true));  // also brings the window back
        QCOMPARE(restored.count(), 1);
        QCOMPARE(entered.count(), 2);
    }

    void windowManagerOutlivesItsWindow() {
        auto window = std::make_unique<QWidget>();
        QtWindowManager wm(window.get());
        QVERIFY(wm.ensureInitialized());
        QVERIFY(wm.show());
        window.reset();
        PlatformLog log;
        QVERIFY(!wm.ensureInitialized());
        QVERIFY(!wm.applyOptions(WindowOptions{}));
        QVERIFY(!wm.setFullScreen(true));
        QVERIFY(!wm.isFullScreen());
        QVERIFY(!wm.show());
        QVERIFY(!wm.focus());
        QCOMPARE(log.lines.size(), 5);
        for (const QString& line : log.lines)
            QVERIFY2(line.contains("window is gone"), qPrintable(line));
    }
};

int main(int argc, char** argv) {
    // No session bus and no display to fall back on: the bus cannot be found or launched.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPlatformDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_platform_desktop.moc"
