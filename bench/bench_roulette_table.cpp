// One 1920x1080 frame of the roulette in software raster: the board while betting with 30
// coins, and the wheel pop-up over the stage (its blurred copy of the stage, the darkening, the
// panel, the tilted wheel and the pointer), settled and mid-way through its opening. The figure
// is the median frame time beside the floor of one full-frame blit; a run whose frames did not
// draw what they should reports an error instead.
#include "bench_frames.h"
#include "bench_main.h"

#include "support/test_app.h"

#include "app/games/roulette/roulette_board_layouter.h"
#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/roulette/roulette_wheel_popup.h"
#include "app/games/roulette/roulette_wheel_spins.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <ctime>
#include <memory>

using namespace kavra;

namespace {

const QSize kFrame(1920, 1080);

// Thirty coins over every kind of place.
const int kCoinCodes[30] = {17,  0,   55,  1,   37,  38,  39,  40,  41,  42,
                            43,  44,  45,  46,  47,  48,  101, 111, 146, 113,
                            114, 135, 149, 183, 184, 205, 170, 160, 126, 175};

struct Table {
    test::TestApp t{kFrame};
    RouletteWheelController* c = nullptr;
    qint64 now = 0;
    std::unique_ptr<QWidget> stage;
    RouletteWheelBoard* board = nullptr;
    QPixmap background;

    Table() {
        t.start();
        if (!t.ctx().states.isRegistered<RouletteWheelController>())
            registerRouletteStates(t.ctx().states, t.ctx());
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1'000'000));
        c = &t.ctx().states.get<RouletteWheelController>();
        anim::setScale(1);
        background = loadAssetPixmap(QStringLiteral("assets/roulette/background_first.png"))
                         .scaled(kFrame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        stage = std::make_unique<QWidget>();
        stage->resize(kFrame);
        board = new RouletteWheelBoard(*c, t.ctx(), QSizeF(kFrame), stage.get());
        board->move(int((kFrame.width() - board->width()) / 2), int(kFrame.height() * 0.52));
        board->relayout();
    }
    ~Table() { anim::setScale(0); }

    void placeCoins() {
        for (int i = 0; i < 30; ++i) {
            const int amount = (i % 3 == 0) ? 10 : (i % 3 == 1) ? 50 : 100;
            c->setBetValue(amount);
            c->activeSingleBet(kCoinCodes[i], amount, t.ctx());
        }
    }
    // The stage as the screen shows it: its picture and the board.
    void frame(QImage& img) {
        QPainter p(&img);
        p.drawPixmap(0, 0, background);
        p.translate(board->pos());
        board->render(p);
    }
};

}  // namespace

static void BM_FrameBlitFloor(benchmark::State& state) {
    Table table;
    bench::blitFloor(state, table.background);
}
BENCHMARK(BM_FrameBlitFloor)->Iterations(60);

// The board while betting: the stage picture, the cached board and thirty coins.
static void BM_BoardWith30Coins(benchmark::State& state) {
    Table table;
    table.placeCoins();
    if (table.c->bets().size() != 30) return state.SkipWithError("the coins were not all placed");
    QImage img(kFrame, QImage::Format_ARGB32_Premultiplied);
    QImage bare(kFrame, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&bare);
        p.drawPixmap(0, 0, table.background);
    }
    bench::FrameTimes times;
    for (auto _ : state) {
        times.begin();
        table.frame(img);
        times.end();
    }
    if (table.board->coinPainter().paintedCount() != 30)
        return state.SkipWithError("the coins were not all painted");
    const auto& l = table.board->rouletteLayouter();
    for (const auto& s : l.spots()) {
        if (!games::findBet(table.c->bets(), s.code) || s.code < 0) continue;
        const QPoint at = (table.board->pos() + table.board->toWidget(s.centre()) +
                           QPointF(s.coinDiameter / 3, 0))
                              .toPoint();
        if (img.pixel(at) == bare.pixel(at)) return state.SkipWithError("a coin is missing");
    }
    if (table.board->staticLayer().builds() != 1)
        return state.SkipWithError("the static layer was painted more than once");
    times.report(state);
}
BENCHMARK(BM_BoardWith30Coins)->Iterations(60);

// The wheel pop-up over the stage. state.range(0): 1 settled (the blurred copy covers the
// stage, which is then not painted), 0 mid-way through its opening (the pop-up draws the stage
// as captured below the half-blurred copy, and the live stage is not painted either).
// The wheel's pop-up over the table's stage, at the frame's size, shown.
struct ShownPopUp {
    QWidget host;
    RouletteWheelPopUp popUp;
    explicit ShownPopUp(Table& table)
        : popUp(
              *table.c, table.t.timers, table.stage.get(), [&table] { return table.now; }, &host) {
        host.resize(kFrame);
        popUp.setScreen(QSizeF(kFrame));
        popUp.setGeometry(0, 0, kFrame.width(), kFrame.height());
        host.show();
    }
};

static void BM_WheelPopUp(benchmark::State& state) {
    const bool settled = state.range(0) == 1;
    Table table;
    table.placeCoins();
    QImage stageShot(kFrame, QImage::Format_ARGB32_Premultiplied);
    table.frame(stageShot);
    ShownPopUp shown(table);
    RouletteWheelPopUp& popUp = shown.popUp;
    QElapsedTimer opening;
    opening.start();
    popUp.setWanted(true);
    const double openMs = opening.nsecsElapsed() / 1e6;
    table.now = settled ? 2000 : 300;
    QImage img(kFrame, QImage::Format_ARGB32_Premultiplied);
    bench::FrameTimes times;
    QImage first;
    for (auto _ : state) {
        table.now += anim::kFrameMs;
        times.begin();
        QPainter p(&img);
        popUp.render(p);
        p.end();
        times.end();
        if (first.isNull()) first = img.copy();
    }
    if (!popUp.wheel() || !popUp.wheel()->moving())
        return state.SkipWithError("the wheel was not spinning");
    if (first == img) return state.SkipWithError("the wheel did not move between frames");
    const QPoint corner(20, 20);
    if (img.pixel(corner) == stageShot.pixel(corner))
        return state.SkipWithError("the stage behind was neither blurred nor darkened");
    state.counters["open_ms"] = openMs;
    times.report(state);
}
BENCHMARK(BM_WheelPopUp)->ArgNames({"settled"})->Arg(0)->Arg(1)->Iterations(60);

// The settled pop-up taking its blurred copy of the stage again, as it does about once a
// second: state.range(0) 0 when nothing on the stage changed, 1 when a box the size of the
// timer's did (its seconds), 2 when the whole stage did (the copy is then blurred whole).
static void BM_PopUpTakenAgain(benchmark::State& state) {
    Table table;
    table.placeCoins();
    ShownPopUp shown(table);
    RouletteWheelPopUp& popUp = shown.popUp;
    popUp.setWanted(true);
    table.now = 2000;
    auto* box = new QWidget(table.stage.get());
    box->setAutoFillBackground(true);
    const QRect boxRect =
        state.range(0) == 2 ? QRect(QPoint(0, 0), kFrame) : QRect(150, 120, 320, 60);
    box->setGeometry(boxRect);
    box->setVisible(state.range(0) != 0);
    bench::FrameTimes times;
    int i = 0;
    for (auto _ : state) {
        box->setPalette(QPalette(++i % 2 ? Qt::white : Qt::red));
        table.now += 1000;
        times.begin();
        popUp.stageChanged();
        times.end();
    }
    const QRect redone = popUp.lastRecaptured().boundingRect();
    if (state.range(0) == 0 ? !redone.isEmpty() : !redone.contains(boxRect))
        return state.SkipWithError("the copy was not blurred again where the stage changed");
    times.report(state);
}
BENCHMARK(BM_PopUpTakenAgain)->ArgNames({"changed"})->Arg(0)->Arg(1)->Arg(2)->Iterations(30);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
