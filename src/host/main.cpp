// The program: builds the real platform services, opens the window and starts the application.
#include "app/shell/application.h"
#include "app/shell/my_app.h"
#include "app/shell/settings.h"
#include "platform/asset_locator.h"
#include "platform/audio_backend.h"
#include "platform/device_info.h"
#include "platform/keep_awake.h"
#include "platform/preferences.h"
#include "platform/reachability.h"
#include "platform/timers.h"
#include "platform/window_manager.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

// For the start-up benchmark: prints the time to the root view's first frame, then quits.
class FirstFrameProbe final : public QObject {
public:
    FirstFrameProbe(const QElapsedTimer& clock, QWidget* root) : clock_(clock), root_(root) {}

protected:
    // The first paint of the root view or anything inside it (opaque children cover the root
    // itself, which then gets no paint event of its own).
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !done_ && widget &&
            (widget == root_ || root_->isAncestorOf(widget))) {
            done_ = true;
            QTextStream(stdout) << "first-frame-ms " << clock_.nsecsElapsed() / 1e6 << Qt::endl;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
    QWidget* root_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavra"));
    QApplication::setOrganizationName(QStringLiteral("Kavra"));

    // The entry arguments without the program's own path.
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    for (int i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("--assets")) kavra::assets::setRoot(arguments[i + 1]);

    kavra::fonts::registerBundledFonts();
    kavra::Settings settings = kavra::Settings::load(arguments);

    // Declared before the window and the application, so they are destroyed after both:
    // widgets and state objects may still cancel timers or stop sounds while they go.
    kavra::QtTimers timers;
    kavra::SettingsPreferences preferences(settings.sessionStorePath());
    kavra::SystemDeviceInfo device(preferences);
    kavra::SystemKeepAwake keepAwake;
    kavra::QtAudioBackend audio;
    const auto probe = settings.probeHostPort();
    kavra::TcpReachability reachability(probe.host, probe.port, settings.probeTimeoutMs);

    QWidget window;
    window.resize(1280, 720);
    kavra::QtWindowManager windowManager(&window);

    kavra::Application app(
        {timers, preferences, device, keepAwake, windowManager, audio, reachability}, settings,
        &window);
    app.start();
    FirstFrameProbe probeFrame(clock, app.root());
    if (arguments.contains(QLatin1String("--exit-after-first-frame")) && app.root())
        qapp.installEventFilter(&probeFrame);
    return qapp.exec();
}
