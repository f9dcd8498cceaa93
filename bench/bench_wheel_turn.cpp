// The large wheel's turn on its own: its 1,280-pixel face, stretched into an ellipse as on the
// ten-number table at 1920x1080, turned into a window-sized picture over an opaque background
// (the frame a spinning wheel costs before anything is drawn over it), at angles from a quarter
// turn's start to its end, sampling every pixel or one per 2x2 block, with the caches warm from
// the turn before or emptied first (as in the program, where the window's flush and the other
// widgets read tens of megabytes between two frames). The figure is the median CPU time a turn
// takes; it is reported only when the turn changed the picture.
//
// BM_WheelTurnAfterAGap turns coarsely once a frame's time, 14 ms apart, as the program does
// while the wheel spins. On a shared virtual machine that alone makes a turn cost two to three
// times what back-to-back turns cost, whether the thread sleeps or spins through the gap and
// however small the face is: the figure to hold the program's frames against.
//
// BM_TiltedDiscTurn turns the same renderer's other form: a disc seen through a stage's tilt, as
// the Timer 36 stages show theirs at 1920x1080 (Divi 36's dark rim, Zevar 36's wider red disc),
// one step of the stage's turn at a time, alone or laid over an underlay.
#include "bench_frames.h"
#include "bench_main.h"

#include "ui/image_widget.h"
#include "ui/paint/projection.h"
#include "ui/paint/turning_disc.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using namespace kavra;

namespace {
constexpr int kFacePx = 1280;
constexpr double kStretchX = 1.33, kStretchY = 0.99;
const QSize kWindow(1920, 1080);
}  // namespace

// state.range(0): the angle in degrees; state.range(1): 1 samples once per 2x2 block;
// state.range(2): 1 empties the caches before each turn; state.range(3): 1 waits 14 ms before
// each turn.
static void BM_WheelTurn(benchmark::State& state) {
    paint::TurningDisc wheel(loadAssetPixmap(QStringLiteral("assets/zoz_erozid/bada_chakra.png")));
    if (!wheel.hasFace()) return state.SkipWithError("the face did not load");
    QImage under(kWindow, QImage::Format_RGB32);
    under.fill(QColor(20, 60, 30));
    QImage target(kWindow, QImage::Format_RGB32);
    paint::TurningDisc::Turn turn;
    turn.centre = QPointF(kWindow.width() / 2.0, kWindow.width() / 3.35);
    turn.diameterPx = kFacePx;
    turn.stretchX = kStretchX;
    turn.stretchY = kStretchY;
    turn.sampling = state.range(1) == 1 ? paint::TurningDisc::Sampling::Coarse
                                        : paint::TurningDisc::Sampling::Full;
    turn.under = &under;
    const QRegion clip(target.rect());
    // Larger than any cache of the processor; written over between the turns.
    std::vector<char> elsewhere(state.range(2) == 1 ? 256 << 20 : 0);
    bench::FrameTimes times;
    int step = 0;
    for (auto _ : state) {
        if (!elsewhere.empty()) std::memset(elsewhere.data(), step & 0xFF, elsewhere.size());
        if (state.range(3) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(14));
        // A little more each frame, as a turning wheel moves, about the angle asked for.
        turn.angle = (static_cast<double>(state.range(0)) + 0.1 * (step++ % 10)) * M_PI / 180;
        times.begin();
        wheel.turnInto(target, turn, clip);
        times.end();
    }
    const QPoint inside(kWindow.width() / 2 + 200, 400);
    if (target.pixel(inside) == under.pixel(inside) ||
        target.pixel(0, 1079) != under.pixel(0, 1079))
        return state.SkipWithError("the turn did not draw the face over the background");
    times.report(state);
}
BENCHMARK(BM_WheelTurn)
    ->ArgNames({"degrees", "coarse", "cold", "gap"})
    ->ArgsProduct({{0, 30, 60, 90}, {0, 1}, {0, 1}, {0}})
    ->Iterations(60);
BENCHMARK(BM_WheelTurn)
    ->Name("BM_WheelTurnAfterAGap")
    ->ArgNames({"degrees", "coarse", "cold", "gap"})
    ->ArgsProduct({{0, 30, 60, 90}, {1}, {0}, {1}})
    ->Iterations(60);

// state.range(0): 1 for Zevar 36's stage; state.range(1): 1 lays the disc over an underlay.
static void BM_TiltedDiscTurn(benchmark::State& state) {
    paint::TurningDisc disc(loadAssetPixmap(QStringLiteral("assets/timer_36/wheel.png")));
    if (!disc.hasFace()) return state.SkipWithError("the face did not load");
    const bool zevar = state.range(0) == 1;
    const QSizeF stage(kWindow.width() * (zevar ? 0.29 : 0.235), kWindow.height() * 0.55);
    const double radius = (zevar ? std::max(stage.width(), stage.height())
                                 : std::min(stage.width(), stage.height())) /
                          2;
    const QPointF centre(stage.width() / 2, stage.height() / 2);
    paint::Projection::Chain chain(centre);
    chain.tilt(0.0005, -1.15, 0.015);
    const QTransform tilt = paint::planeTransform(chain.matrix());
    QPolygonF rim;
    for (int i = 0; i < 360; ++i)
        rim << centre + QPointF(std::cos(i * M_PI / 180), std::sin(i * M_PI / 180)) * radius;
    const QRect box = tilt.map(rim).boundingRect().toAlignedRect();
    paint::TurningDisc::View view;
    view.sizePx = box.size();
    view.radius = radius;
    view.faceDiameter = kWindow.width() * (zevar ? 0.29 : 0.23);
    view.fill = zevar ? QColor(Qt::red) : QColor(0x1B, 0x1B, 0x2F);
    view.toDisc = [inverse = tilt.inverted(), centre, at = QPointF(box.topLeft())](QPointF px) {
        return inverse.map(at + px) - centre;
    };
    disc.setView(view);
    QImage under(box.size(), QImage::Format_RGB32);
    under.fill(QColor(20, 60, 30));
    const QImage* below = state.range(1) == 1 ? &under : nullptr;
    bench::FrameTimes times;
    const int frames = disc.seenFrames();
    int step = 0;
    for (auto _ : state) {
        // The stage's step: its rim moves by 4 pixels.
        const double angle = 4.0 / radius * step++;
        times.begin();
        benchmark::DoNotOptimize(disc.seenTurned(angle, below, QPoint(), 1).constBits());
        times.end();
    }
    if (disc.seenFrames() - frames != step)
        return state.SkipWithError("a step drew no new picture");
    times.report(state);
}
BENCHMARK(BM_TiltedDiscTurn)
    ->ArgNames({"zevar", "under"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(200);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
