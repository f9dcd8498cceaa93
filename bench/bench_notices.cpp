// Showing and removing 1,000 notices: a guard against pathologically slow overlays.
#include "bench_main.h"

#include "support/test_app.h"

#include <benchmark/benchmark.h>
#include <QApplication>

// Every pair must be on screen once shown, and none left once the last timers have run.
static void BM_ThousandNotices(benchmark::State& state) {
    using kavra::Notices;
    kavra::test::TestApp t(QSize(1920, 1080));
    t.start();
    Notices& notices = t.ctx().notices;
    int64_t shown = 0;
    int64_t cleared = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            kavra::Utils::show(QStringLiteral("Notice %1").arg(i), t.ctx());
            kavra::Utils::showImage(QStringLiteral("assets/timer_36/bet_accepted.png"), t.ctx());
            if (notices.current(Notices::Kind::Text) && notices.current(Notices::Kind::Image))
                ++shown;
            t.timers.advance(10);
        }
        t.timers.advance(Notices::kDurationMs);
        QCoreApplication::processEvents();  // lets the removed boxes go
        if (!notices.isShowing(Notices::Kind::Text) && !notices.isShowing(Notices::Kind::Image))
            ++cleared;
    }
    if (shown != 1000 * state.iterations() || cleared != state.iterations())
        state.SkipWithError("the notices were not shown and removed");
}
BENCHMARK(BM_ThousandNotices)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
