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

// The server's answer to the last-result request: the round `gamesNo` ended on pocket 7.
Json lastResult(int gamesNo) {
    Json j = Json::parse(R"({"success":true,"message":"ok","last_win_amount":0,"data":[{}]})");
    j["data"][0] = {{"id", gamesNo}, {"games_no", gamesNo}, {"number", 29},
                    {"index", 7},    {"status", 1},         {"time", "b"}};
    return j;
}

// A signed-in application with a rich wallet and the Divi 36 controller connected, in the
// betting phase of round 13: its first tick came, and the server told it the last round's number.
struct Table {
    test::TestApp t{QSize(1920, 1080)};
    Divi36Controller* c = nullptr;
    Table() {
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1'000'000'000));
        c = &t.ctx().states.get<Divi36Controller>();
        c->connectToServer(t.ctx());
        push(tickText(35, 1));
        t.api.replyTo(QStringLiteral("last_result"), lastResult(12));
        t.api.calls.clear();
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

// A tick that no row of the phase table matches: decode, store, notify, compare. The ticks come
// a second apart on the fake clock, as a server sends them: back to back, the table would drop
// all but its window's share as a flood.
static void BM_TickQuiet(benchmark::State& state) {
    Table table;
    const std::string text = tickText(30, 1);
    int64_t notified = 0;
    const auto counting = QObject::connect(table.c, &RoundController::changed, [&] { ++notified; });
    for (auto _ : state) {
        table.t.timers.advance(1000);
        table.push(text);
    }
    QObject::disconnect(counting);
    if (notified != state.iterations() || table.c->timerBetTime() != 30)
        return state.SkipWithError("a tick was not stored and notified");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickQuiet);

// A whole Divi 36 round (49 ticks, one second apart on the fake clock) with a bet placed while
// betting is open: notices, speech, the submission and the result request included; reported
// per tick. Every iteration must have its bet accepted and submitted, or the figure would
// describe an idle round.
static void BM_TickWholeRound(benchmark::State& state) {
    Table table;
    std::vector<std::string> round;
    for (int s = 40; s >= 1; --s) round.push_back(tickText(s, 1));
    for (int s = 8; s >= 0; --s) round.push_back(tickText(s, 2));
    int64_t accepted = 0;
    int64_t submitted = 0;
    int gamesNo = 13;
    // Plays one round; the bookkeeping between rounds is not timed.
    const auto play = [&](bool timed) {
        table.push(round.front());  // betting opens
        const qint64 before = table.c->totalBet();
        table.c->chooseChip(10);
        table.c->activeSingleBet(7, 10, table.t.ctx());
        if (table.c->totalBet() == before + 10) ++accepted;
        table.t.timers.advance(1000);
        int posts = 0;
        for (size_t i = 1; i < round.size(); ++i) {
            table.push(round[i]);
            // The server takes the round's list at once (the table is then free for the next
            // round) and names the round that ended when asked; the other calls are left
            // unanswered.
            for (size_t k = 0; k < table.t.api.calls.size(); ++k) {
                const auto& call = table.t.api.calls[k];
                if (call.method == QLatin1String("POST") && call.body.contains("bets") &&
                    call.body["bets"].size() == 1) {
                    ++posts;
                    table.t.api.reply(Json::parse(R"({"success":true})"), k);
                    break;
                }
                if (call.url.contains(QLatin1String("last_result"))) {
                    table.t.api.reply(lastResult(gamesNo), k);
                    break;
                }
            }
            table.t.timers.advance(1000);
        }
        if (timed) state.PauseTiming();
        ++gamesNo;
        if (posts == 1) ++submitted;
        table.t.api.calls.clear();  // the next round starts clean
        table.t.audio.log.clear();
        QCoreApplication::processEvents();  // lets removed notices go
        if (timed) state.ResumeTiming();
    };
    // The first round builds the notices' widgets and is slower than the rest; it is played
    // untimed, and it makes any run (even a one-iteration smoke run) play at least two rounds.
    play(false);
    accepted = submitted = 0;
    for (auto _ : state) play(true);
    if (accepted != state.iterations() || submitted != state.iterations()) {
        const std::string what = "of " + std::to_string(state.iterations()) + " rounds, " +
                                 std::to_string(accepted) + " had their bet accepted and " +
                                 std::to_string(submitted) + " submitted it";
        state.SkipWithError(what.c_str());
        return;
    }
    state.counters["bets_accepted"] = static_cast<double>(accepted);
    state.counters["submissions"] = static_cast<double>(submitted);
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
    int64_t placed = 0;
    for (auto _ : state) {
        const qint64 before = table.c->totalBet();
        table.c->activeSingleBet(codes[i % codes.size()], 2, ctx);
        if (table.c->totalBet() == before + 2) ++placed;
        if (++i % (codes.size() * 100) == 0) {  // far below the 5000 limit of any position
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
    }
    if (table.c->bets().size() != codes.size())
        return state.SkipWithError("bets were not added up");
    if (placed != state.iterations()) return state.SkipWithError("a chip was refused");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ActiveSingleBet150);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
