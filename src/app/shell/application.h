#pragma once

#include "app/shell/app_context.h"
#include "app/shell/session_scope.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace kavra {

class AudioBackend;
class DeviceInfo;
class KeepAwake;
class MyApp;
class Preferences;
class Reachability;
class Timers;
class WindowManager;
class WindowManagerService;
class BaseApiServices;
class LiveChannelFactory;

// The outside world as the application reaches it. The program passes the real ones; tests
// pass fakes.
struct PlatformServices {
    Timers& timers;
    Preferences& preferences;
    DeviceInfo& device;
    KeepAwake& keepAwake;
    WindowManager& windowManager;
    AudioBackend& audioBackend;
    Reachability& reachability;
};

// Owns everything that lives for the whole run and runs the start-up steps in order.
class Application : public QObject {
    Q_OBJECT
public:
    Application(PlatformServices platform, Settings settings, QWidget* window);
    ~Application() override;

    // Start-up: the window service, the connectivity watcher, the HTTP client factory,
    // keep-awake, then the root view with the first route.
    void start();
    // Tests put scripted servers in place of the real ones before start().
    void setServers(BaseApiServices* api, LiveChannelFactory* live) {
        apiOverride_ = api;
        liveOverride_ = live;
    }

    AppContext& context() { return *ctx_; }
    MyApp* root() const;
    WindowManagerService& windowService() { return *windowService_; }
    StateRegistry& states() { return states_; }
    ServiceRegistry& services() { return services_; }

private:
    PlatformServices platform_;
    Settings settings_;
    QPointer<QWidget> window_;
    StateRegistry states_;
    ServiceRegistry services_;
    std::unique_ptr<WindowManagerService> windowService_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Notices> notices_;
    std::unique_ptr<Navigator> navigator_;
    std::unique_ptr<BaseApiServices> api_;
    std::unique_ptr<LiveChannelFactory> live_;
    BaseApiServices* apiOverride_ = nullptr;
    LiveChannelFactory* liveOverride_ = nullptr;
    SessionScope session_;
    std::unique_ptr<SessionBoundApi> sessionApi_;
    std::unique_ptr<AppContext> ctx_;
    QPointer<MyApp> root_;
};

}  // namespace kavra
