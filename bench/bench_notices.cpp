// Showing and removing 1,000 notices: a guard against pathologically slow overlays.
#include "bench_main.h"

#include "support/test_app.h"

#include <benchmark/benchmark.h>
#include <QApplication>

// Each iteration must end with both notices of its last pair on screen, and then none.
static void BM_ThousandNotices(benchmark::State& state) {
    using kavra::Notices;
    kavra::test::TestApp t(QSize(1920, 1080));
    t.start();
    Notices& notices = t.ctx().notices;
    int64_t verified = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            kavra::Utils::show(QStringLiteral("Notice %1").arg(i), t.ctx());
            kavra::Utils::showImage(QStringLiteral("assets/timer_36/bet_accepted.png"), t.ctx());
            t.timers.advance(10);
        }
        const bool shown =
            notices.current(Notices::Kind::Text) && notices.current(Notices::Kind::Image);
        t.timers.advance(Notices::kDurationMs);
        QCoreApplication::processEvents();  // lets the removed boxes go
        if (shown && !notices.isShowing(Notices::Kind::Text) &&
            !notices.isShowing(Notices::Kind::Image))
            ++verified;
    }
    if (verified != state.iterations())
        state.SkipWithError("the notices were not shown and removed");
}
BENCHMARK(BM_ThousandNotices)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
