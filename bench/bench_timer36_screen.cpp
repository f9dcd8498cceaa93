// The whole Divi 36 table as the player sees it (table picture, board, top panel, wheels,
// bottom bar, confirm button) at 1920x1080 in software raster:
// - the median time to render a full frame of the screen, idle, betting with 30 coins, and
//   with the wheels spinning;
// - the CPU the process uses while the table waits between rounds with nothing animating
//   (a tick a second, as the server sends them);
// - the resident memory after one round and after ten rounds.
// Each reports a figure only for work it verified happened.
#include "bench_frames.h"
#include "bench_main.h"
#include "bench_timer36_scenes.h"

#include "support/game_effects.h"

#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/timer36/timer36_wheel_stage.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"
#include "ui/anim/animation_scale.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>

using namespace kavra;

namespace {

const QSize kFrame(1920, 1080);
using Scene = bench::Timer36Scene;

void tick(test::TestApp& t, int seconds, int status) {
    test::pushTimerTick(t, QStringLiteral("zor_divi36"), seconds, status);
}

// A signed-in application with the Divi 36 table open.
struct Screen {
    test::TestApp t{kFrame};
    Divi36View* view = nullptr;
    QPointer<Divi36View> guard;  // the table is still the screen shown
    Timer36Controller* c = nullptr;

    // TestApp switches animations off; the table is built at the real speed.
    Screen() {
        anim::setScale(1);
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1'000'000));
        // The splash routes on after 3 s and would replace the table: let it go first.
        t.timers.advance(3000);
        while (t.api.hasPending()) t.api.fail(ApiFailure::other(QStringLiteral("bench")));
        view = new Divi36View(t.ctx());
        guard = view;
        t.nav().push(view, QStringLiteral("/divi36"));
        c = &view->controller();
        while (t.api.hasPending()) t.api.fail(ApiFailure::other(QStringLiteral("bench")));
        QCoreApplication::processEvents();
    }
};

}  // namespace

// state.range(0): the scene.
static void BM_Divi36ScreenFrame(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    Screen s;
    tick(s.t, 30, 1);
    if (scene != Scene::Idle) bench::placeThirtyCoins(*s.c, s.t.ctx());
    if (scene == Scene::WheelsSpinning) {
        s.c->notifyStart();
        s.c->notifyStarts();
        s.t.timers.advance(1000);
    }
    QImage img(kFrame, QImage::Format_ARGB32_Premultiplied);
    bench::FrameTimes times;
    QImage first;
    for (auto _ : state) {
        s.t.timers.advance(anim::kFrameMs);
        times.begin();
        s.view->render(&img);
        times.end();
        if (first.isNull()) first = img.copy();
    }
    const bool spinning = s.view->wheelStage().ballWheel().moving();
    anim::setScale(0);
    const size_t coins = scene == Scene::Idle ? 0 : 30;
    if (s.c->bets().size() != coins || s.view->board().placedCoins().size() != coins)
        return state.SkipWithError("the bets were not placed");
    if (s.view->board().coinsPainted() == 0) return state.SkipWithError("the board drew no coin");
    if (scene == Scene::WheelsSpinning && (!spinning || first == img))
        return state.SkipWithError("the wheels were not spinning");
    if (img.pixel(960, 540) == 0) return state.SkipWithError("the frame is empty");
    times.report(state);
}
BENCHMARK(BM_Divi36ScreenFrame)->ArgName("scene")->DenseRange(0, 2)->Iterations(40);

// CPU while the table waits between rounds: real time, a tick a second, no round animation
// running. The stage under the ball wheel turns for the whole visit (it never rests), so its
// slow turn is part of what is measured; everything else must stay still between ticks.
static void BM_Divi36IdleCpu(benchmark::State& state) {
    const int seconds = benchSmokeRun() ? 2 : 20;
    Screen s;
    s.t.window->show();
    bench::PaintCounter all, board, stage;
    for (QWidget* w : s.view->findChildren<QWidget*>()) w->installEventFilter(&all);
    s.view->board().installEventFilter(&board);
    s.view->wheelStage().installEventFilter(&stage);
    QCoreApplication::processEvents();
    const int turnFrames0 = s.view->wheelStage().turnFrames();
    const int boardPaints0 = board.paints;
    int next = 40;
    for (auto _ : state) {
        state.counters["cpu_percent_of_core"] = bench::idleCpuPercent(seconds, s.t.timers, [&] {
            tick(s.t, next, 1);
            next = next > 11 ? next - 1 : 40;  // stays in the open part of betting
        });
    }
    anim::setScale(0);
    if (!s.guard) return state.SkipWithError("the table was closed during the run");
    const int turnFrames = s.view->wheelStage().turnFrames() - turnFrames0;
    if (s.c->timerBetTime() == 0) return state.SkipWithError("no tick reached the table");
    if (all.paints == 0) return state.SkipWithError("the table never painted");
    // The stage really turned on screen: new frames of its disc were drawn and painted.
    if (turnFrames < seconds || stage.paints < seconds)
        return state.SkipWithError("the stage did not turn");
    state.counters["paints"] = all.paints;
    state.counters["stage_turn_frames_per_s"] = static_cast<double>(turnFrames) / seconds;
    state.counters["board_paints"] = board.paints - boardPaints0;
}
BENCHMARK(BM_Divi36IdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

// Resident memory after one round and after ten, on virtual time with bets each round.
static void BM_Divi36RoundsRss(benchmark::State& state) {
    const int rounds = 10;
    Screen s;
    anim::setScale(0);  // virtual time: the wheels jump to their ends
    s.t.window->show();
    QImage img(kFrame, QImage::Format_ARGB32_Premultiplied);
    long afterOne = 0, afterAll = 0;
    int games = 0, frames = 0, coinsSeen = 0;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            for (int sec = 40; sec >= 1; --sec) {
                tick(s.t, sec, 1);
                if (sec == 30) {
                    s.c->chooseChip(10);
                    for (int code : {17, 101, 41}) s.c->activeSingleBet(code, 10, s.t.ctx());
                }
                // Every second of the round is drawn, as the screen shows it.
                s.view->render(&img);
                ++frames;
                if (sec == 29) coinsSeen += static_cast<int>(s.view->board().placedCoins().size());
                while (s.t.api.hasPending()) {
                    const QString url = s.t.api.pending().url;
                    if (url.contains("divi_36_bet"))
                        s.t.api.reply(Json::parse(R"({"success":true})"));
                    else
                        s.t.api.fail(ApiFailure::other(QStringLiteral("bench")));
                }
                s.t.timers.advance(1000);
                QCoreApplication::processEvents();
            }
            for (int sec = 8; sec >= 0; --sec) {
                tick(s.t, sec, 2);
                while (s.t.api.hasPending()) {
                    const QString url = s.t.api.pending().url;
                    if (url.contains("last_result")) {
                        ++games;
                        s.t.api.reply(Json::parse(
                            QStringLiteral(
                                R"({"success":true,"last_win_amount":0,"data":[{"games_no":%1,"number":26,"index":1,"status":1}]})")
                                .arg(100 + games)
                                .toStdString()));
                    } else {
                        s.t.api.fail(ApiFailure::other(QStringLiteral("bench")));
                    }
                }
                s.t.timers.advance(1000);
                QCoreApplication::processEvents();
            }
            if (r == 0) afterOne = bench::rssKb();
        }
        afterAll = bench::rssKb();
    }
    if (!s.guard) return state.SkipWithError("the table was closed during the rounds");
    if (games != rounds || s.c->gamesNo() != 100 + rounds + 1)
        return state.SkipWithError("the rounds did not all complete");
    if (coinsSeen != 3 * rounds || frames != 40 * rounds)
        return state.SkipWithError("the rounds were not played and drawn");
    state.counters["rounds"] = games;
    state.counters["rss_after_1_round_kb"] = static_cast<double>(afterOne);
    state.counters["rss_after_10_rounds_kb"] = static_cast<double>(afterAll);
    state.counters["growth_kb"] = static_cast<double>(afterAll - afterOne);
}
BENCHMARK(BM_Divi36RoundsRss)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
