// The ten-number wheel game's whole screen as the player sees it (background, wheel, top band,
// chip trays, controls, the animated pictures, number cells, bottom bar) at 1920x1080 in
// software raster:
// - the median time to render a full frame: idle between rounds, with the wheel in its free
//   turns, and over the run-out from the stop to rest (its slow end draws every pixel);
// - the CPU the process uses while the table waits between rounds, on real time, with a tick a
//   second as the server sends them: as the player sees it, and with the decorations that
//   always play (the treasure and centre animations, the blinking stars) hidden, which shows
//   what the table itself costs.
// Each reports a figure only for work it verified happened.
#include "bench_frames.h"
#include "bench_main.h"

#include "support/game_effects.h"

#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/games/zozerozid/zozerozid_wheel.h"
#include "app/games/zozerozid/zozerozid_widgets.h"
#include "app/session/profile_view_model.h"
#include "app/session/splash_services.h"
#include "app/shell/typed_registry.h"
#include "ui/anim/animation_scale.h"
#include "ui/gif_widget.h"

#include <QApplication>
#include <QImage>
#include <QThread>

using namespace kavra;

namespace {

const QSize kFrame(1920, 1080);
enum class Scene { Idle, WheelSpinning, RunOut };

void tick(test::TestApp& t, int seconds, int status) {
    test::pushTimerTick(t, QStringLiteral("zor_zozerozid"), seconds, status);
}

// A signed-in application with the table open, connected, a bet on two numbers and no answer
// pending (the last result is refused, so nothing waits to be revealed).
struct Screen {
    test::TestApp t{kFrame};
    ZozErozid* view = nullptr;
    ZozErozidController* c = nullptr;

    Screen() {
        anim::setScale(1);  // TestApp switches animations off; the table runs at real speed
        t.start();
        registerZozErozidStates(t.ctx().states, t.ctx());
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1'000'000));
        c = &t.ctx().states.get<ZozErozidController>();
        // The start-up check runs to its end first: its timer would otherwise lead to the
        // sign-in page a few seconds into a measurement.
        t.timers.advance(SplashServices::kWaitMs);
        settle();
        t.nav().pushNamedAndRemoveUntil(QStringLiteral("/zozErozid"));
        view = qobject_cast<ZozErozid*>(t.nav().topPage());
        t.window->show();  // the animated pictures play, and are drawn, only on screen
        t.live.last()->push(QStringLiteral("connect"));
        settle();
        tick(t, 20, 1);
        c->setSelectedCoin(10);
        c->activeFunBet(3, 10, t.ctx());
        c->activeFunBet(7, 10, t.ctx());
        settle();
    }
    ~Screen() { anim::setScale(0); }

    // Whether the table is still what the player sees.
    bool shown() { return view != nullptr && t.nav().topPage() == view; }

    void settle() {
        QCoreApplication::processEvents();
        while (t.api.hasPending()) t.api.fail(ApiFailure::other(QStringLiteral("bench")));
        QCoreApplication::processEvents();
    }
};

}  // namespace

// state.range(0): the scene.
static void BM_ZozErozidScreenFrame(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    Screen s;
    ZozErozidWheel* wheel = s.view->wheel();
    if (scene != Scene::Idle) s.c->notifyStart();
    // The run-out: the stop comes at once; the frames are spread evenly over the last part of
    // the spin, from the end of the approach to rest.
    qint64 runOutFrom = 0;
    constexpr qint64 kRunOutMs = ZozErozidSpin::kRunOutMs;
    if (scene == Scene::RunOut) {
        s.c->notifyStop(3);
        runOutFrom = ZozErozidSpin::curve().restsAtMs(wheel->elapsedMs(), 3) - kRunOutMs;
    }
    QImage img(kFrame, QImage::Format_ARGB32_Premultiplied);
    bench::FrameTimes times;
    QImage first;
    int frame = 0, frames = static_cast<int>(state.max_iterations), spinningFrames = 0;
    for (auto _ : state) {
        if (scene == Scene::RunOut)
            while (wheel->elapsedMs() < runOutFrom + kRunOutMs * frame / frames) QThread::msleep(1);
        ++frame;
        s.t.timers.advance(anim::kFrameMs);
        QCoreApplication::processEvents();
        spinningFrames += wheel->spinning();
        times.begin();
        s.view->render(&img);
        times.end();
        if (first.isNull()) first = img.copy();
    }
    if (!s.shown()) return state.SkipWithError("the table was not on screen");
    if (s.c->amountOn(3) != 10 || s.c->amountOn(7) != 10)
        return state.SkipWithError("the bets were not placed");
    if (scene != Scene::Idle && (spinningFrames != frame || first == img))
        return state.SkipWithError("the wheel was not spinning");
    if (scene == Scene::Idle && s.view->wheel()->spinning())
        return state.SkipWithError("the wheel turned while idle");
    if (img.pixel(960, 540) == 0) return state.SkipWithError("the frame is empty");
    times.report(state);
}
BENCHMARK(BM_ZozErozidScreenFrame)->ArgName("scene")->DenseRange(0, 2)->Iterations(40);

// CPU while the table waits between rounds: real time, the window shown, a tick a second in the
// betting part of the round, the wheel at rest.
// state.range(0): 1 hides the decorations that always play.
static void BM_ZozErozidIdleCpu(benchmark::State& state) {
    const int seconds = benchSmokeRun() ? 2 : 20;
    const bool decorationsHidden = state.range(0) == 1;
    Screen s;
    if (decorationsHidden) {
        for (auto* gif : s.view->findChildren<GifWidget*>())
            if (gif->asset() == QLatin1String("assets/treasure_box_fun.gif") ||
                gif->asset() == QLatin1String("assets/vdo/main.gif"))
                gif->hide();
        for (BlinkingStar* star : s.view->stars()) star->hide();
    }
    bench::PaintCounter counter;
    for (QWidget* w : s.view->findChildren<QWidget*>()) w->installEventFilter(&counter);
    int next = 40;
    int ticks = 0;
    const auto everySecond = [&] {
        tick(s.t, next, 1);
        ++ticks;
        next = next > 11 ? next - 1 : 40;  // stays in the open part of betting
    };
    // The first second shows the window: the first full paint and the pictures decoded at their
    // size. The figure is what the table costs after that.
    bench::idleCpuPercent(1, s.t.timers, everySecond);
    counter.paints = 0;
    for (auto _ : state)
        state.counters["cpu_percent_of_core"] =
            bench::idleCpuPercent(seconds, s.t.timers, everySecond);
    if (!s.shown()) return state.SkipWithError("the table was not on screen");
    if (ticks < seconds - 1 || s.c->timerBetTime() == 0)
        return state.SkipWithError("no tick reached the table");
    if (s.view->wheel()->spinning()) return state.SkipWithError("the wheel turned while idle");
    if (counter.paints == 0) return state.SkipWithError("the table never painted");
    state.counters["paints_per_s"] = static_cast<double>(counter.paints) / seconds;
}
BENCHMARK(BM_ZozErozidIdleCpu)
    ->ArgName("decorations_hidden")
    ->DenseRange(0, 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
