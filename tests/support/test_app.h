/*
 * Wires a complete application to fakes held by the same object, so a test can steer the fakes and
 * read the application's state and pages in one place. Construction starts nothing, which lets a
 * test prepare the fakes before it calls start() to run the application, show the window and
 * deliver pending events.
 */
#pragma once

#include "app/shell/application.h"
#include "app/shell/audio.h"
#include "app/shell/my_app.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/window_manager_service.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_reachability.h"
#include "platform/fake/fake_timers.h"
#include "support/fake_api.h"
#include "support/fake_live.h"
#include "ui/anim/animation_scale.h"
#include "ui/route_stack.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

namespace kavra::test {

// A whole application on fakes: virtual time, no sound, an in-memory store and a window that
// is never really full screen. The window is shown offscreen at a fixed size.
struct TestApp {
    explicit TestApp(QSize size = QSize(1280, 720), Settings settings = {}) {
        WindowManagerService::resetForTests();
        // Scaled animation times drop to zero, so 2000 ms becomes 0. The destructor does not
        // restore the scale.
        anim::setScale(0);
        window = std::make_unique<QWidget>();
        window->resize(size);
        app = std::make_unique<Application>(
            PlatformServices{timers, prefs, device, keepAwake, wm, audio, reachability}, settings,
            window.get());
        app->setServers(&api, &live);
    }
    // The application holds the window as a bare pointer, so it goes first, while window and fakes
    // still exist.
    ~TestApp() {
        app.reset();
        window.reset();
    }

    void start() {
        app->start();
        window->show();
        window->resize(window->size());
        QCoreApplication::processEvents();
    }

    AppContext& ctx() { return app->context(); }
    Navigator& nav() { return ctx().navigator; }

    FakeTimers timers;
    FakePreferences prefs;
    FakeDeviceInfo device;
    FakeKeepAwake keepAwake;
    FakeWindowManager wm;
    FakeAudioBackend audio;
    FakeReachability reachability;
    FakeApi api;
    FakeLiveFactory live;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Application> app;
};

}  // namespace kavra::test
