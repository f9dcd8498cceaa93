// The application library's entry for the program that hosts it: the settings, the native
// services that the host registers as plug-ins by name, the timers and preferences, and the
// Application in the root view that the host embeds in its window.
#include "app/app_entry.h"
#include "app/shell/application.h"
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
#include "ui/frame_report.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <memory>
#include <string_view>

namespace {
Q_LOGGING_CATEGORY(lcEntry, "kavra.app.entry", QtInfoMsg)
}  // namespace

using namespace kavra;

struct KavraApp {
    KavraApp(const QStringList& arguments, const QString& assetsDir) : arguments_(arguments) {
        // The data directory's assets, unless the command line names others (development runs
        // from the build tree have no assets there and keep the built-in default).
        if (QFileInfo(assetsDir).isDir()) assets::setRoot(assetsDir);
        for (int i = 0; i + 1 < arguments_.size(); ++i)
            if (arguments_[i] == QLatin1String("--assets")) assets::setRoot(arguments_[i + 1]);
        fonts::registerBundledFonts();
        settings_ = Settings::load(arguments_);
        preferences_ = std::make_unique<SettingsPreferences>(settings_.sessionStorePath());
    }

    ~KavraApp() {
        // The application first: its widgets and state objects may still cancel timers or stop
        // sounds while they go.
        app_.reset();
        delete view_.data();
        windowManager_.reset();
        // The plug-ins in the reverse order of their creation, before the timers and the
        // preferences that they may use.
        reachability_.reset();
        audio_.reset();
        keepAwake_.reset();
        device_.reset();
    }

    bool registerPlugin(std::string_view name) {
        if (name == "audio_player") {
            // Sound effects and speech: one backend, so that speech never starts over a running
            // one.
            audio_ = std::make_unique<QtAudioBackend>();
        } else if (name == "connectivity") {
            const auto probe = settings_.probeHostPort();
            reachability_ =
                std::make_unique<TcpReachability>(probe.host, probe.port, settings_.probeTimeoutMs);
        } else if (name == "keep_awake") {
            keepAwake_ = std::make_unique<SystemKeepAwake>();
        } else if (name == "device_info") {
            device_ = std::make_unique<SystemDeviceInfo>(*preferences_);
        } else if (name == "window_manager") {
            // The window manager drives the top-level window, which the view joins only when
            // the host embeds it; it is created when the application starts.
            windowManagerRegistered_ = true;
        } else {
            return false;
        }
        return true;
    }

    QWidget* createView(int width, int height) {
        view_ = new QWidget;
        view_->resize(width, height);
        // The application starts once the loop runs: by then the host has registered the
        // plug-ins that it runs on.
        QTimer::singleShot(0, view_, [this] { startApplication(); });
        return view_;
    }

private:
    void startApplication() {
        if (!audio_ || !reachability_ || !keepAwake_ || !device_ || !windowManagerRegistered_) {
            qCCritical(lcEntry) << "A native plug-in was not registered; cannot start.";
            QCoreApplication::exit(1);
            return;
        }
        windowManager_ = std::make_unique<QtWindowManager>(view_->window());
        app_ = std::make_unique<Application>(
            PlatformServices{timers_, *preferences_, *device_, *keepAwake_, *windowManager_,
                             *audio_, *reachability_},
            settings_, view_);
        app_->start();
        FrameReport::logIfEnabled(view_->window(), view_);
    }

    QStringList arguments_;
    Settings settings_;
    QtTimers timers_;
    std::unique_ptr<SettingsPreferences> preferences_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<KeepAwake> keepAwake_;
    std::unique_ptr<DeviceInfo> device_;
    bool windowManagerRegistered_ = false;
    QPointer<QWidget> view_;
    std::unique_ptr<WindowManager> windowManager_;
    std::unique_ptr<Application> app_;
};

namespace {

// Nothing may unwind into the program, which is no C++ caller of ours.
template <typename F, typename R>
R guarded(const char* what, R onFailure, F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        qCCritical(lcEntry) << what << "failed:" << e.what();
    } catch (...) {
        qCCritical(lcEntry) << what << "failed.";
    }
    return onFailure;
}

KavraApp* create(const char* const* args, int argCount, const char* assetsDir) {
    return guarded("Starting the application", static_cast<KavraApp*>(nullptr), [&] {
        if (!QCoreApplication::instance()) {
            qCCritical(lcEntry) << "The application needs the program's QApplication.";
            return static_cast<KavraApp*>(nullptr);
        }
        QStringList arguments;
        for (int i = 0; i < argCount; ++i) arguments << QString::fromUtf8(args[i]);
        return new KavraApp(arguments, assetsDir ? QString::fromUtf8(assetsDir) : QString());
    });
}

int registerPlugin(KavraApp* app, const char* name) {
    return guarded("Registering a plug-in", 0,
                   [&] { return app && name && app->registerPlugin(name) ? 1 : 0; });
}

void* createView(KavraApp* app, int width, int height) {
    return guarded("Creating the view", static_cast<void*>(nullptr), [&] {
        return app ? static_cast<void*>(app->createView(width, height)) : nullptr;
    });
}

void reloadFonts(KavraApp*) {
    guarded("Reloading the fonts", 0, [] {
        fonts::registerBundledFonts();
        return 0;
    });
}

void destroy(KavraApp* app) {
    guarded("Ending the application", 0, [&] {
        delete app;
        return 0;
    });
}

const KavraAppEntry kEntry{kKavraAppEntryVersion, &create,      &registerPlugin,
                           &createView,           &reloadFonts, &destroy};

}  // namespace

extern "C" Q_DECL_EXPORT const KavraAppEntry* kavra_app_entry() {
    return &kEntry;
}
