#include "app/games/common/round_controller.h"

#include "app/shell/app_context.h"

namespace kavra {

RoundController::RoundController(const TimerChannelSpec& channel, AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(&ctx), channel_(channel, ctx.live, ctx.audio) {
    connect(&channel_, &TimerChannel::tick, this, &RoundController::onTick);
}

RoundController::~RoundController() = default;

void RoundController::connectToServer(AppContext& ctx) {
    ctx_ = &ctx;
    channel_.open();
}

void RoundController::disConnectToServer() {
    channel_.close();
}

void RoundController::setData(int seconds, int status) {
    timerBetTime_ = seconds;
    timerStatus_ = status;
    notify();
}

void RoundController::runPhaseTable(int, int) {}

void RoundController::onTick(int seconds, int status) {
    setData(seconds, status);
    runPhaseTable(seconds, status);
}

}  // namespace kavra
