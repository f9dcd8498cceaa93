#include "app/shell/application.h"

#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/lobby/lobby_pages.h"
#include "app/lobby/point_transfer_history_page.h"
#include "app/lobby/point_transfer_page.h"
#include "app/lobby/transfer_view_model.h"
#include "app/net/live_channel.h"
#include "app/net/my_http_overrides.h"
#include "app/net/network_api_services.h"
#include "app/session/auth_view_model.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/audio.h"
#include "app/shell/connectivity_controller.h"
#include "app/shell/my_app.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/window_manager_service.h"
#include "platform/keep_awake.h"
#include "ui/route_stack.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kavra {

Application::Application(PlatformServices platform, Settings settings, QWidget* window)
    : platform_(platform), settings_(std::move(settings)), window_(window) {}

Application::~Application() {
    // Screens reach the navigator, notices, audio and state objects that this object owns, so
    // the root view goes before any of them, whoever owns the window.
    delete root_.data();
    // State objects may hold references into the context; they go next.
    states_.clear();
    services_.clear();
}

MyApp* Application::root() const {
    return root_.data();
}

void Application::registerStateObjects() {
    // The shared state objects register here, in their fixed order, as they are built.
    states_.registerFactory<UserViewModel>(
        [this] { return std::make_unique<UserViewModel>(ctx_->preferences); });
    states_.registerFactory<AuthViewModel>(
        [this] { return std::make_unique<AuthViewModel>(*ctx_); });
    states_.registerFactory<ProfileViewModel>(
        [this] { return std::make_unique<ProfileViewModel>(*ctx_); });
    states_.registerFactory<TransferViewModel>(
        [this] { return std::make_unique<TransferViewModel>(*ctx_); });
    states_.registerFactory<Zevar36Controller>(
        [this] { return std::make_unique<Zevar36Controller>(*ctx_); });
    states_.registerFactory<Zevar36BetViewModel>(
        [this] { return std::make_unique<Zevar36BetViewModel>(*ctx_); });
    states_.registerFactory<Zevar36LastResultViewModel>(
        [this] { return std::make_unique<Zevar36LastResultViewModel>(*ctx_); });
    states_.registerFactory<Divi36Controller>(
        [this] { return std::make_unique<Divi36Controller>(*ctx_); });
    states_.registerFactory<Divi36BetViewModel>(
        [this] { return std::make_unique<Divi36BetViewModel>(*ctx_); });
    states_.registerFactory<Divi36LastResultViewModel>(
        [this] { return std::make_unique<Divi36LastResultViewModel>(*ctx_); });
}

void Application::installLobbyPages() {
    // A builder put in place beforehand (a stand-in under test) is left as it is.
    const auto install = [](LobbyPage page, LobbyPageBuilder builder) {
        if (!LobbyPages::hasBuilder(page)) LobbyPages::setBuilder(page, std::move(builder));
    };
    install(LobbyPage::PointTransferHistoryPage,
            [](AppContext& ctx) -> QWidget* { return new PointTransferHistoryPage(ctx); });
    install(LobbyPage::PointTransferPage,
            [](AppContext& ctx) -> QWidget* { return new PointTransferPage(ctx); });
}

void Application::start() {
    windowService_ =
        std::make_unique<WindowManagerService>(platform_.windowManager, platform_.timers);
    windowService_->initialize();

    auto& connectivity = services_.put(
        std::make_unique<ConnectivityController>(platform_.reachability, platform_.timers));
    connectivity.onInit();

    MyHttpOverrides::install(std::make_unique<MyHttpOverrides>());

    platform_.keepAwake.enable();

    root_ = new MyApp(platform_.keepAwake, window_);
    if (window_) {
        window_->setWindowTitle(QString::fromLatin1(MyApp::kTitle));
        if (!window_->layout()) {
            auto* layout = new QVBoxLayout(window_);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        window_->layout()->addWidget(root_);
    }
    audio_ = std::make_unique<Audio>(platform_.audioBackend);
    notices_ = std::make_unique<Notices>(root_->stack().noticeLayer(), platform_.timers);
    navigator_ = std::make_unique<Navigator>(root_->stack());
    if (!apiOverride_) api_ = std::make_unique<NetworkApiServices>();
    if (!liveOverride_) live_ = std::make_unique<SioChannelFactory>(QUrl(settings_.liveUrl));
    BaseApiServices& api = apiOverride_ ? *apiOverride_ : *api_;
    LiveChannelFactory& live = liveOverride_ ? *liveOverride_ : *live_;
    ctx_ = std::make_unique<AppContext>(
        AppContext{states_, services_, *navigator_, *notices_, *audio_, platform_.timers, settings_,
                   platform_.preferences, platform_.device, api, live});
    navigator_->setContext(ctx_.get());
    registerStateObjects();
    installLobbyPages();
    root_->show();
    root_->stack().setFocus();
    navigator_->pushNamed(QString::fromLatin1(MyApp::kInitialRoute));
}

}  // namespace kavra
