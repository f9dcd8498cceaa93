// Resident memory of the real widgets after many visits of each table and each lobby page:
// the process's size after 5 visits and after 100, each visit opened and left the way a player
// does it (the card or menu entry, the back key and "yes" on a table's exit question) and
// painted while it is open. A visit that keeps anything alive shows as growth; caches level
// off after the first visits. Each visit is checked to have opened its page and to have ended
// on the one lobby, or the benchmark reports an error instead of a figure.
#include "bench_frames.h"
#include "bench_main.h"
#include "support/lobby_visits.h"

#include <malloc.h>
#include <QApplication>

using namespace kavra;
using namespace kavra::test;

namespace {

void BM_Visits(benchmark::State& state, size_t which) {
    const LobbyVisit& visit = lobbyVisits()[which];
    const int warm = benchSmokeRun() ? 2 : 5;
    const int total = benchSmokeRun() ? 6 : 100;
    for (auto _ : state) {
        TestApp t(QSize(1920, 1080));
        openLobby(t);
        int painted = 0;
        const auto paint = [&] {
            t.window->repaint();
            ++painted;
        };
        long atWarm = 0;
        for (int i = 1; i <= total; ++i) {
            if (!visitOnce(t, visit, paint))
                return state.SkipWithError(qPrintable(
                    QStringLiteral("visit %1 did not open and end on the lobby").arg(i)));
            // Freed memory goes back to the system, so what stays resident is what is held.
            malloc_trim(0);
            if (i == warm) atWarm = bench::rssKb();
        }
        const long atEnd = bench::rssKb();
        if (painted != total) return state.SkipWithError("a visit was not painted");
        state.counters["visits"] = total;
        state.counters["rss_after_warm_MB"] = static_cast<double>(atWarm) / 1024.0;
        state.counters["rss_after_all_MB"] = static_cast<double>(atEnd) / 1024.0;
        state.counters["growth_percent"] =
            100.0 * static_cast<double>(atEnd - atWarm) / static_cast<double>(atWarm);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (size_t i = 0; i < lobbyVisits().size(); ++i)
        benchmark::RegisterBenchmark((std::string("BM_Visits/") + lobbyVisits()[i].name).c_str(),
                                     [i](benchmark::State& s) { BM_Visits(s, i); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return runBenchmarks<QApplication>(argc, argv);
}
