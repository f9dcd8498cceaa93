// One 1920x1080 frame of the Divi 36 table in software raster: the table picture, the board
// through its perspective with its coins and chips, and the top panel's two wheels. Each
// state is measured with the board's static part cached as a projected layer (blitted every
// frame) and painted through the projection every frame, beside the floor of one full-frame
// blit. The figure is the median frame time; a run whose frames did not draw what they should
// reports an error instead.
#include "bench_frames.h"
#include "bench_main.h"
#include "bench_timer36_scenes.h"

#include "support/test_app.h"

#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_wheel_stage.h"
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

using Scene = bench::Timer36Scene;

struct Table {
    test::TestApp t{kFrame};
    Divi36Controller* c = nullptr;
    qint64 now = 0;  // the wheels' clock, one frame further each frame
    std::unique_ptr<Timer36Board> board;
    std::unique_ptr<Timer36ResultBox> box;
    std::unique_ptr<Timer36WheelStage> stage;
    QPixmap background;

    explicit Table(Scene scene) {
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1'000'000));
        c = &t.ctx().states.get<Divi36Controller>();
        anim::setScale(1);
        const anim::Clock clock = [this] { return now; };
        board = std::make_unique<Timer36Board>(*c, t.ctx());
        board->resize(kFrame);
        board->relayout();
        box = std::make_unique<Timer36ResultBox>(
            *c, t.ctx().states.get<Divi36LastResultViewModel>(), t.timers, QSizeF(kFrame), clock);
        stage = std::make_unique<Timer36WheelStage>(
            *c, t.timers, QSizeF(kFrame.width() * 0.235, kFrame.height() * 0.55),
            kFrame.width() * 0.23, clock);
        background = loadAssetPixmap(c->variant().look.background)
                         .scaled(kFrame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scene != Scene::Idle) bench::placeThirtyCoins(*c, t.ctx());
        if (scene == Scene::WheelsSpinning) {
            c->notifyStart();
            c->notifyStarts();
            now = 1000;  // both wheels in their free run
        }
    }
    ~Table() { anim::setScale(0); }

    void frame(QImage& img, bool withWheels) {
        QPainter p(&img);
        p.drawPixmap(0, 0, background);
        board->render(p);
        if (withWheels) {
            p.save();
            p.translate(kFrame.width() * 0.03, 0);
            stage->render(p);
            p.restore();
            p.save();
            p.translate(kFrame.width() * 0.74, kFrame.height() * 0.02);
            box->render(p);
            p.restore();
        }
    }
};

}  // namespace

// The floor: one full-frame blit of a cached picture.
static void BM_FrameBlitFloor(benchmark::State& state) {
    Table table(Scene::Idle);
    bench::blitFloor(state, table.background);
}
BENCHMARK(BM_FrameBlitFloor)->Iterations(60);

// state.range(0): the scene; state.range(1): 1 with the projected static layer cached.
static void BM_TableFrame(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    const bool cached = state.range(1) == 1;
    Table table(scene);
    table.board->setStaticLayerCached(cached);
    const bool wheels = scene == Scene::WheelsSpinning;
    QImage img(kFrame, QImage::Format_ARGB32_Premultiplied);
    // The picture without the board, to tell that the board drew.
    QImage bare(kFrame, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&bare);
        p.drawPixmap(0, 0, table.background);
    }
    bench::FrameTimes times;
    QImage first;
    for (auto _ : state) {
        table.now += anim::kFrameMs;
        times.begin();
        table.frame(img, wheels);
        times.end();
        if (first.isNull()) first = img.copy();
    }

    // What the frames must have drawn.
    const QRectF cell = table.board->boardLayouter().cell(34);
    const QPoint border =
        table.board->toWidget(cell.topLeft() + QPointF(cell.width() / 2, 2)).toPoint();
    if (img.pixel(border) == bare.pixel(border)) return state.SkipWithError("no board drawn");
    const int coins = scene == Scene::Idle ? 0 : 30;
    if (table.board->coinsPainted() != coins + 8)
        return state.SkipWithError("the coins and chips were not all painted");
    for (const auto& coin : table.board->placedCoins()) {
        const QPoint at = (coin.centre + QPointF(0, coin.diameter * 0.35)).toPoint();
        if (img.pixel(at) == bare.pixel(at)) return state.SkipWithError("a coin is missing");
    }
    if (wheels) {
        if (!table.stage->ballWheel().moving() || !table.box->wheel().moving())
            return state.SkipWithError("the wheels were not spinning");
        if (first == img) return state.SkipWithError("the wheels did not move between frames");
    }
    if (cached && table.board->staticLayer().builds() != 1)
        return state.SkipWithError("the static layer was painted more than once");
    times.report(state);
}
BENCHMARK(BM_TableFrame)
    ->ArgNames({"scene", "cached"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(60);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
