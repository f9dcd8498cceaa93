#pragma once

#include "app/games/common/board_layouter.h"
#include "app/games/common/board_view.h"
#include "app/games/roulette/roulette_board_layouter.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_board_layouter.h"
#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace kavra::test {

// One place on a table's screen a player taps: a chip to pick, a spot to put a chip on, or a
// button that opens something over the table. The point is in the window's coordinates, so a
// test clicks it through the window and whatever covers it there takes the tap.
struct TableTap {
    enum Kind { Chip, Bet, Opener };
    QString name;
    QPoint at;
    const QWidget* taker;  // the widget (or an ancestor of the one) that must be under `at`
    Kind kind;
    int value;    // the chip's value, or the spot's code
    QRect shows;  // the window area where the tap must show; empty: around `at`
};

namespace table_taps {

inline QString kindName(games::BoardLayouter::Kind k) {
    using Kind = games::BoardLayouter::Kind;
    switch (k) {
        case Kind::Number:
            return QStringLiteral("number");
        case Kind::Outside:
            return QStringLiteral("outside");
        case Kind::Inside:
            return QStringLiteral("inside");
        case Kind::Chip:
            return QStringLiteral("chip");
    }
    return {};
}

// A square of a side round a window point.
inline QRect around(QPoint at, double side) {
    const int s = std::max(1, int(side));
    return QRect(at - QPoint(s / 2, s / 2), QSize(s, s));
}

// The spots a board's layouter places, and its chip row where the board draws one.
template <typename Chips>
std::vector<TableTap> boardTaps(const QWidget& window, const games::BoardView& board,
                                const games::BoardLayouter& layouter, const Chips& chips) {
    using Kind = games::BoardLayouter::Kind;
    std::vector<TableTap> out;
    for (const games::BoardLayouter::Spot& spot : layouter.spots()) {
        const QPoint at = board.mapTo(&window, board.toWidget(spot.centre()).toPoint());
        if (spot.kind == Kind::Chip && spot.code == RouletteBoardLayouter::kInfoButton)
            // The roulette board's information button opens the game history over the table.
            out.push_back({QStringLiteral("history button"), at, &board, TableTap::Opener, 0, {}});
        else if (spot.kind == Kind::Chip) {
            const int value = chips[size_t(spot.code)].value;
            out.push_back({QStringLiteral("chip %1").arg(value), at, &board, TableTap::Chip, value,
                           around(at, board.width() * 0.04)});
        } else
            out.push_back({kindName(spot.kind) + QString::number(spot.code), at, &board,
                           TableTap::Bet, spot.code, around(at, 9)});
    }
    return out;
}

}  // namespace table_taps

// Every place the player taps on the table on top of the navigator (the roulette, either
// Timer 36 table or Zoz Erozid); empty on any other page.
inline std::vector<TableTap> tableTaps(AppContext& ctx, const QWidget& window) {
    using namespace table_taps;
    QWidget* page = ctx.navigator.topPage();
    if (auto* view = qobject_cast<Timer36View*>(page)) {
        Timer36Controller& c = view->controller();
        return boardTaps(window, view->board(), view->board().boardLayouter(), c.coins());
    }
    if (auto* screen = qobject_cast<RouletteWheel*>(page)) {
        auto& c = ctx.states.get<RouletteWheelController>();
        std::vector<TableTap> out =
            boardTaps(window, *screen->board(), screen->board()->rouletteLayouter(), c.coins());
        for (const roulette::Chip& chip : c.coins()) {
            QWidget* w = screen->chipButton(chip.value);
            out.push_back({QStringLiteral("chip %1").arg(chip.value),
                           w->mapTo(&window, w->rect().center()), w, TableTap::Chip, chip.value,
                           QRect(w->mapTo(&window, QPoint()), w->size())});
        }
        return out;
    }
    if (auto* screen = qobject_cast<ZozErozid*>(page)) {
        std::vector<TableTap> out;
        for (int n = 0; n < 10; ++n) {
            ZozNumberCell* cell = screen->cell(n);
            out.push_back({QStringLiteral("number %1").arg(n),
                           cell->mapTo(&window, cell->tileRect().center()), cell, TableTap::Bet, n,
                           QRect(cell->mapTo(&window, QPoint()), cell->size())});
        }
        for (ZozChipTray* tray : {screen->leftTray(), screen->rightTray()}) {
            for (size_t i = 0; i < tray->chips().size(); ++i) {
                // The chip's own tap area, found the way the tray answers a tap.
                const int value = tray->chips()[i].value;
                QPointF sum;
                int count = 0;
                for (int y = 0; y < tray->height(); y += 2)
                    for (int x = 0; x < tray->width(); x += 2)
                        if (tray->chipAt(QPointF(x, y)) == std::optional(value)) {
                            sum += QPointF(x, y);
                            ++count;
                        }
                const QPoint at = count ? (sum / count).toPoint() : QPoint(-1, -1);
                out.push_back({QStringLiteral("chip %1").arg(value), tray->mapTo(&window, at), tray,
                               TableTap::Chip, value,
                               tray->chipRect(int(i)).toAlignedRect().translated(
                                   tray->mapTo(&window, QPoint()))});
            }
        }
        return out;
    }
    return {};
}

}  // namespace kavra::test
