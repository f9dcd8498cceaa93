/*
 * Makes the table playable from the keyboard and readable by a screen reader. Setup runs on the
 * built screen: it turns cells and buttons into focusable controls, then hands the trays to the
 * shared table keys as one run of chips, left tray first. Picking a chip taps the tray at a point
 * found by chipPoint(), so keys and pointer take the same route. Naming is a separate step that
 * reads the controller's present bets and coin.
 */
#include "app/games/zozerozid/zozerozid_keys.h"

#include "app/games/common/table_keys.h"
#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/games/zozerozid/zozerozid_widgets.h"
#include "ui/focus_navigation.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"

#include <cmath>

namespace kavra {

namespace {

// Splits the joint chip index between the trays: 0 to 3 is the left one, 4 to 7 the right one, so
// index 5 is the right tray's chip 1. It has to match the number of chips in the left tray.
constexpr int kTrayChips = 4;

// Where a tap lands on a tray's chip: the untilted centre for the left tray, the tilted one
// for the right tray, whichever the tray takes.
std::optional<QPointF> chipPoint(const ZozChipTray& tray, int chip) {
    // The tilt shortens heights by its cosine and leaves x alone. Both points are tried, and the
    // one where the tray reports this chip's own value wins. The chip must be a valid index of the
    // tray.
    const QPointF flat = tray.chipRect(chip).center();
    const QPointF tilted(flat.x(), flat.y() * std::cos(ZozChipTray::kTilt));
    for (const QPointF& p : {flat, tilted})
        if (tray.chipAt(p) == tray.chips()[size_t(chip)].value) return p;
    // Neither point hits the chip; the pick then does nothing.
    return std::nullopt;
}

QString chipList(const ZozChipTray& tray) {
    QStringList values;
    for (const auto& chip : tray.chips()) values << QString::number(chip.value);
    return values.join(QStringLiteral(", "));
}

}  // namespace

// The callbacks keep the screen's pointer and a reference to the controller after this returns, so
// both must outlive the keys, which are made with the screen as parent.
void setUpZozErozidKeys(ZozErozid& screen, ZozErozidController& controller) {
    ZozErozid* s = &screen;
    auto* cells = new ArrowFocusGroup(&screen);
    for (int n : ZozErozidController::numbers())
        if (ZozNumberCell* cell = screen.cell(n)) {
            KeyboardFocus::makeControl(cell, QString::number(n));
            cells->add(cell);
        }
    KeyboardFocus::setInitialFocus(screen.cell(ZozErozidController::numbers().front()));
    KeyboardFocus::makeControl(screen.takeButton(), QStringLiteral("Take"));
    KeyboardFocus::makeControl(screen.cancelButton(), QStringLiteral("Cancel Bet"));
    KeyboardFocus::makeControl(screen.historyButton(), QStringLiteral("History"));
    KeyboardFocus::makeControl(screen.betOkButton(), QStringLiteral("Bet Ok"));
    KeyboardFocus::makeControl(screen.exitButton(), QStringLiteral("Exit"));

    games::TableKeys::Chips chips;
    chips.count = [s] {
        return static_cast<int>(s->leftTray()->chips().size() + s->rightTray()->chips().size());
    };
    // Counts on from the left tray into the right one, the numbering that pick() takes apart
    // again; -1 when no chip has the selected coin's value.
    chips.selected = [s, &controller] {
        int index = 0;
        for (ZozChipTray* tray : {s->leftTray(), s->rightTray()})
            for (const auto& chip : tray->chips()) {
                if (chip.value == controller.selectedCoin()) return index;
                ++index;
            }
        return -1;
    };
    chips.pick = [s](int index) {
        ZozChipTray* tray = index < kTrayChips ? s->leftTray() : s->rightTray();
        const int chip = index % kTrayChips;
        if (const std::optional<QPointF> at = chipPoint(*tray, chip))
            KeyboardFocus::tapAt(tray, *at);
    };
    auto* keys = new games::TableKeys(&screen, std::move(chips));
    keys->addButton(Qt::Key_B, [s] { return s->betOkButton(); });
    keys->addButton(Qt::Key_C, [s] { return s->cancelButton(); });
    keys->addButton(Qt::Key_T, [s] { return s->takeButton(); });
    keys->addButton(Qt::Key_H, [s] { return s->historyButton(); });
    keys->addButton(Qt::Key_L, [s] { return s->exitButton(); });
}

// The names are fixed texts, so they go stale when a bet or the coin changes until this runs
// again.
void nameZozErozidFigures(ZozErozid& screen, const ZozErozidController& controller) {
    for (ZozChipTray* tray : {screen.leftTray(), screen.rightTray()})
        KeyboardFocus::nameFigure(tray,
                                  QStringLiteral("Chips %1, selected %2")
                                      .arg(chipList(*tray))
                                      .arg(controller.selectedCoin()),
                                  QAccessible::Grouping);
    // With 50 on number 7 the cell reads "7, bet 50"; without a bet it goes back to "7", the name
    // it got at setup.
    for (int n : ZozErozidController::numbers())
        if (ZozNumberCell* cell = screen.cell(n))
            cell->setAccessibleName(
                controller.hasBetOn(n)
                    ? QStringLiteral("%1, bet %2").arg(n).arg(controller.amountOn(n))
                    : QString::number(n));
}

}  // namespace kavra
