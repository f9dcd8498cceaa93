#include "app/shell/application.h"

#include "app/net/live_channel.h"
#include "app/net/my_http_overrides.h"
#include "app/net/network_api_services.h"
#include "app/shell/audio.h"
#include "app/shell/connectivity_controller.h"
#include "app/shell/features.h"
#include "app/shell/my_app.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/window_manager_service.h"
#include "platform/keep_awake.h"
#include "ui/live_region.h"
#include "ui/route_stack.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kavra {

// Platform services are held as references, so the caller has to keep them alive longer than this
// object.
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
    audio_->setCaptions(
        [notices = notices_.get()](const QString& text) { notices->showCaption(text); });
    // A page names where its captions go, off its board and its cards, by a child of its own.
    notices_->setCaptionPlace([this]() -> QRect {
        QWidget* page = navigator_ ? navigator_->topPage() : nullptr;
        auto* place = page ? page->findChild<QWidget*>(QStringLiteral("captionPlace")) : nullptr;
        if (!place || !place->isVisibleTo(page)) return {};
        QWidget* layer = root_->stack().noticeLayer();
        return QRect(layer->mapFrom(root_, place->mapTo(root_, QPoint())), place->size());
    });
    QObject::connect(audio_.get(), &Audio::said, root_->stack().liveRegion(),
                     &LiveRegion::announce);
    if (!apiOverride_) api_ = std::make_unique<NetworkApiServices>();
    if (!liveOverride_) live_ = std::make_unique<SioChannelFactory>(QUrl(settings_.liveUrl));
    sessionApi_ = std::make_unique<SessionBoundApi>(apiOverride_ ? *apiOverride_ : *api_, session_);
    LiveChannelFactory& live = liveOverride_ ? *liveOverride_ : *live_;
    ctx_ = std::make_unique<AppContext>(
        AppContext{states_, services_, *navigator_, *notices_, *audio_, platform_.timers, settings_,
                   platform_.preferences, platform_.device, *sessionApi_, live, session_});
    navigator_->setContext(ctx_.get());
    // Each feature registers its shared state objects, in the program's fixed order.
    Features::registerStates(states_, *ctx_);
    root_->show();
    root_->stack().setFocus();
    navigator_->pushNamed(QString::fromLatin1(MyApp::kInitialRoute));
}

}  // namespace kavra
