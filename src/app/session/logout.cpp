#include "app/session/logout.h"

#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"

#include <QString>
#include <utility>
#include <vector>

namespace kavra {

namespace {

struct HookList {
    int nextId = 1;
    std::vector<std::pair<int, Logout::Hook>> hooks;
};

HookList& hookList() {
    static HookList list;
    return list;
}

}  // namespace

void Logout::run(AppContext& ctx) {
    ctx.states.get<UserViewModel>().removeUser();
    // A hook may add or remove hooks; run over a copy.
    const auto hooks = hookList().hooks;
    for (const auto& [id, hook] : hooks) hook(ctx);
    ctx.audio.stopAudio();
    ctx.navigator.pushNamedAndRemoveUntil(QStringLiteral("/login"));
}

int Logout::addHook(Hook hook) {
    HookList& list = hookList();
    const int id = list.nextId++;
    list.hooks.emplace_back(id, std::move(hook));
    return id;
}

void Logout::removeHook(int id) {
    auto& hooks = hookList().hooks;
    std::erase_if(hooks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace kavra
