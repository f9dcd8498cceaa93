/*
 * Keeps one builder per lobby page in a shared array and finds both builders and stack names by
 * the page's enum value, so a builder has to be set before build can return a widget.
 */
#include "app/lobby/lobby_pages.h"

#include <array>

namespace kavra {

namespace {

// Indexed by LobbyPage, so the names have to stay in the order of the enum.
constexpr std::array<const char*, 4> kNames{"RouletteWheel", "PointTransferHistoryPage",
                                            "PointTransferPage", "RouletteGameHistory"};

// Function-local, so the array is constructed on first use and a static initialiser in another
// source file can install a builder at start-up.
std::array<LobbyPageBuilder, 4>& builders() {
    static std::array<LobbyPageBuilder, 4> all;
    return all;
}

size_t index(LobbyPage page) {
    return static_cast<size_t>(page);
}

}  // namespace

void LobbyPages::setBuilder(LobbyPage page, LobbyPageBuilder builder) {
    builders()[index(page)] = std::move(builder);
}

bool LobbyPages::hasBuilder(LobbyPage page) {
    return static_cast<bool>(builders()[index(page)]);
}

QWidget* LobbyPages::build(LobbyPage page, AppContext& ctx) {
    const LobbyPageBuilder& b = builders()[index(page)];
    return b ? b(ctx) : nullptr;
}

QString LobbyPages::name(LobbyPage page) {
    return QString::fromLatin1(kNames[index(page)]);
}

}  // namespace kavra
