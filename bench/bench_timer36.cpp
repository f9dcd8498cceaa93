// The Timer 36 round controller's costs: one tick from the live connection through decoding,
// the stored fields and the Divi 36 phase table, and one chip placed on a table that already
// holds bets on 150 positions.
#include "bench_main.h"

#include "support/test_app.h"

#include "app/games/timer36/divi36_controller.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"

#include <benchmark/benchmark.h>
#include <QApplication>

using namespace kavra;

namespace {

std::string tickText(int seconds, int status) {
    return "{\"timerBetTime\":" + std::to_string(seconds) +
           ",\"timerStatus\":" + std::to_string(status) + "}";
}

// A signed-in application with a rich wallet and the Divi 36 controller connected.
struct Table {
    test::TestApp t{QSize(1920, 1080)};
    Divi36Controller* c = nullptr;
    Table() {
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1'000'000'000));
        c = &t.ctx().states.get<Divi36Controller>();
        c->connectToServer(t.ctx());
    }
    void push(const std::string& text) {
        t.live.last()->pushText(QStringLiteral("zor_divi36"), text);
    }
};

// The 150 position codes of a crowded table: every number, every inside position and a few
// track fields.
std::vector<int> crowdedCodes() {
    std::vector<int> codes;
    for (int n = 0; n <= 36; ++n) codes.push_back(n);
    for (int n = 101; n <= 205; ++n) codes.push_back(n);
    for (int n = 206; codes.size() < 150; ++n) codes.push_back(n);
    return codes;
}

}  // namespace

// A tick that no row of the phase table matches: decode, store, notify, compare.
static void BM_TickQuiet(benchmark::State& state) {
    Table table;
    const std::string text = tickText(30, 1);
    for (auto _ : state) table.push(text);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickQuiet);

// A whole Divi 36 round (49 ticks, one second apart on the fake clock) with bets on the table:
// notices, speech, the submission and the result request included; reported per tick.
static void BM_TickWholeRound(benchmark::State& state) {
    Table table;
    std::vector<std::string> round;
    for (int s = 40; s >= 1; --s) round.push_back(tickText(s, 1));
    for (int s = 8; s >= 0; --s) round.push_back(tickText(s, 2));
    for (auto _ : state) {
        table.c->chooseChip(10);
        table.c->activeSingleBet(7, 10, table.t.ctx());
        for (const std::string& tick : round) {
            table.push(tick);
            table.t.timers.advance(1000);
        }
        state.PauseTiming();
        table.t.api.calls.clear();  // nobody answers; the next round starts clean
        table.t.audio.log.clear();
        QCoreApplication::processEvents();  // lets removed notices go
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(round.size()));
}
BENCHMARK(BM_TickWholeRound)->Unit(benchmark::kMicrosecond);

// One chip of 2 placed on a table holding bets on 150 positions, the positions taken in turn
// (the entry is found by a scan of the bet list).
static void BM_ActiveSingleBet150(benchmark::State& state) {
    Table table;
    AppContext& ctx = table.t.ctx();
    const std::vector<int> codes = crowdedCodes();
    const auto fill = [&] {
        table.c->clearAll(ctx);
        table.c->chooseChip(2);
        for (int code : codes) table.c->activeSingleBet(code, 2, ctx);
        table.t.audio.log.clear();
    };
    fill();
    size_t i = 0;
    for (auto _ : state) {
        table.c->activeSingleBet(codes[i % codes.size()], 2, ctx);
        if (++i % (codes.size() * 100) == 0) {  // far below the 5000 limit of any position
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
    }
    if (table.c->bets().size() != codes.size()) state.SkipWithError("bets were not added up");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ActiveSingleBet150);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
