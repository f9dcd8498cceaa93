#include "host/qt/qt_engine.h"

#include "app/shell/application.h"
#include "app/shell/settings.h"
#include "host/core/host_core.h"
#include "platform/asset_locator.h"
#include "platform/audio_backend.h"
#include "platform/device_info.h"
#include "platform/keep_awake.h"
#include "platform/preferences.h"
#include "platform/reachability.h"
#include "platform/timers.h"
#include "platform/window_manager.h"
#include "ui/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcHost, "kavra.host")

namespace kavra::host {

namespace {

class QtEngine;

struct QtRegistrar {
    QtEngine* engine = nullptr;
    std::string name;
};

// Calls the engine's next-frame callback after the first paint inside the view.
class FramePaintWatch final : public QObject {
public:
    FramePaintWatch(QWidget* view, std::function<void()>& callback)
        : view_(view), callback_(callback) {}
    void setView(QWidget* view) { view_ = view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && callback_ && widget && view_ &&
            (widget == view_ || view_->isAncestorOf(widget))) {
            // Run after the paint has finished, and only once.
            auto callback = std::move(callback_);
            callback_ = nullptr;
            QTimer::singleShot(0, view_, std::move(callback));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> view_;
    std::function<void()>& callback_;
};

// The project, the services the application runs on, and the application once started. The
// plug-ins supply the native services; the rest belong to the engine itself.
class QtEngine {
public:
    explicit QtEngine(const ProjectSettings& project) {
        for (const auto& a : project.entryArguments) arguments_ << QString::fromStdString(a);
        // The data directory's assets, unless the command line names others (development runs
        // from the build tree have no data directory and keep the built-in default).
        const QString assets = QString::fromStdString(project.assetsPath.string());
        if (QFileInfo(assets).isDir()) assets::setRoot(assets);
        for (int i = 0; i + 1 < arguments_.size(); ++i)
            if (arguments_[i] == QLatin1String("--assets")) assets::setRoot(arguments_[i + 1]);
        fonts::registerBundledFonts();
        settings_ = Settings::load(arguments_);
        preferences_ = std::make_unique<SettingsPreferences>(settings_.sessionStorePath());
    }

    ~QtEngine() {
        // The application first: its widgets and state objects may still cancel timers or stop
        // sounds while they go.
        app_.reset();
        delete view_.data();
        windowManager_.reset();
        // The plug-ins in the reverse order of their creation, before the timers and the
        // preferences that they may use.
        reachability.reset();
        audio.reset();
        keepAwake.reset();
        device.reset();
    }

    RegistrarRef registrar(std::string_view name) {
        auto& r = registrars_[std::string(name)];
        r.engine = this;
        r.name = std::string(name);
        return &r;
    }

    QWidget* createView(int width, int height) {
        view_ = new QWidget;
        view_->resize(width, height);
        watch_.setView(view_);
        qApp->installEventFilter(&watch_);
        // The application starts once the loop runs: by then the host has registered the
        // plug-ins that it runs on.
        QTimer::singleShot(0, view_, [this] { startApplication(); });
        return view_;
    }

    QWidget* view() const { return view_; }
    std::function<void()>& nextFrame() { return nextFrame_; }
    Application* application() const { return app_.get(); }

    // Plug-in slots.
    const Settings& settings() const { return settings_; }
    Preferences& preferences() { return *preferences_; }
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<Reachability> reachability;
    std::unique_ptr<KeepAwake> keepAwake;
    std::unique_ptr<DeviceInfo> device;
    bool windowManagerRegistered = false;

private:
    void startApplication() {
        if (!audio || !reachability || !keepAwake || !device || !windowManagerRegistered) {
            qCCritical(lcHost) << "A native plug-in was not registered; cannot start.";
            QCoreApplication::exit(1);
            return;
        }
        windowManager_ = std::make_unique<QtWindowManager>(view_->window());
        app_ = std::make_unique<Application>(
            PlatformServices{timers_, *preferences_, *device, *keepAwake, *windowManager_, *audio,
                             *reachability},
            settings_, view_);
        app_->start();
    }

    QStringList arguments_;
    Settings settings_;
    QtTimers timers_;
    std::unique_ptr<SettingsPreferences> preferences_;
    std::map<std::string, QtRegistrar> registrars_;
    std::function<void()> nextFrame_;
    FramePaintWatch watch_{nullptr, nextFrame_};
    QPointer<QWidget> view_;
    std::unique_ptr<WindowManager> windowManager_;
    std::unique_ptr<Application> app_;
};

QtEngine* engineOf(RegistrarRef registrar) {
    return static_cast<QtRegistrar*>(registrar)->engine;
}

void registerAudioPlayer(RegistrarRef r) {
    // Sound effects and speech: one backend, so that speech never starts over a running one.
    engineOf(r)->audio = std::make_unique<QtAudioBackend>();
}
void registerConnectivity(RegistrarRef r) {
    QtEngine* e = engineOf(r);
    const auto probe = e->settings().probeHostPort();
    e->reachability =
        std::make_unique<TcpReachability>(probe.host, probe.port, e->settings().probeTimeoutMs);
}
void registerKeepAwake(RegistrarRef r) {
    engineOf(r)->keepAwake = std::make_unique<SystemKeepAwake>();
}
void registerDeviceInfo(RegistrarRef r) {
    QtEngine* e = engineOf(r);
    e->device = std::make_unique<SystemDeviceInfo>(e->preferences());
}
void registerWindowManager(RegistrarRef r) {
    // The window manager drives the top-level window, which the view joins only when the host
    // embeds it; the engine creates it when the application starts.
    engineOf(r)->windowManagerRegistered = true;
}

const PluginEntry kPlugins[] = {
    {"audio_player", &registerAudioPlayer},     {"connectivity", &registerConnectivity},
    {"keep_awake", &registerKeepAwake},         {"device_info", &registerDeviceInfo},
    {"window_manager", &registerWindowManager},
};

struct QtViewController {
    std::unique_ptr<QtEngine> engine;
};

QtEngine* asEngine(EngineRef e) {
    return static_cast<QtEngine*>(e);
}
QtViewController* asController(ViewControllerRef c) {
    return static_cast<QtViewController*>(c);
}

}  // namespace

std::span<const PluginEntry> qtPlugins() {
    return kPlugins;
}

EngineRef QtEmbedding::createEngine(const ProjectSettings& project) {
    if (!QCoreApplication::instance()) return nullptr;
    return new QtEngine(project);
}

void QtEmbedding::destroyEngine(EngineRef engine) {
    delete asEngine(engine);
}

RegistrarRef QtEmbedding::pluginRegistrar(EngineRef engine, std::string_view name) {
    return asEngine(engine)->registrar(name);
}

ViewControllerRef QtEmbedding::createViewController(int width, int height, EngineRef engine) {
    auto* controller = new QtViewController{std::unique_ptr<QtEngine>(asEngine(engine))};
    controller->engine->createView(width, height);
    return controller;
}

void QtEmbedding::destroyViewController(ViewControllerRef controller) {
    delete asController(controller);
}

NativeWindow QtEmbedding::viewWindow(ViewControllerRef controller) {
    return asController(controller)->engine->view();
}

void QtEmbedding::setNextFrameCallback(EngineRef engine, std::function<void()> callback) {
    asEngine(engine)->nextFrame() = std::move(callback);
}

void QtEmbedding::forceRedraw(ViewControllerRef controller) {
    QWidget* view = asController(controller)->engine->view();
    // A hidden window gets no paint events; draw the view into a picture instead, so that the
    // first frame exists before the window is shown.
    QTimer::singleShot(0, view, [view] {
        if (view->isVisible())
            view->update();
        else
            view->grab();
    });
}

std::optional<std::intptr_t> QtEmbedding::handleTopLevelWindowMessage(ViewControllerRef,
                                                                      NativeWindow,
                                                                      const RawMessage&) {
    // Qt delivers the window's events to the view itself; nothing reaches the host first.
    return std::nullopt;
}

void QtEmbedding::reloadSystemFonts(EngineRef) {
    fonts::registerBundledFonts();
}

unsigned QtEmbedding::monitorDpi(NativeMonitor monitor) {
    const auto* screen = static_cast<QScreen*>(monitor);
    if (!screen) return kBaseDpi;
    return static_cast<unsigned>(screen->logicalDotsPerInch());
}

void QtEmbedding::resyncOutputStreams() {}

}  // namespace kavra::host
