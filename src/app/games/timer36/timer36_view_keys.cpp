/*
 * Gives the table's places, buttons and figures their accessible names and binds keys to the
 * buttons and chips. setUpTimer36Keys hands the board a namer built on timer36SpotName, then
 * describes the chip row and the button keys to a TableKeys object. nameTimer36Figures renames the
 * top panel's two figures on each change signal. No game state is kept here: the callbacks read
 * the controller, board, bar and panel when they run, so those objects must live as long as the
 * callbacks can be called.
 */
#include "app/games/timer36/timer36_view_keys.h"

#include "app/games/common/spot_names.h"
#include "app/games/common/table_keys.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_bottom_bar.h"
#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_top_panel.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"

#include <QWidget>

namespace kavra {

QString timer36SpotName(const Timer36BoardLayouter& layouter, const Timer36Controller& controller,
                        int code, bool chip) {
    // A chip's code is its index in coins(), not a bet code: 2 here means the third chip, while
    // for a place it is a bet. An index outside the list gives an empty name.
    if (chip) {
        const auto& coins = controller.coins();
        if (code < 0 || code >= static_cast<int>(coins.size())) return {};
        const int value = coins[size_t(code)].value;
        QString name = QStringLiteral("Chip %1").arg(value);
        if (value == controller.selectedChip()) name += QStringLiteral(", selected");
        return name;
    }
    QString name;
    switch (code) {
        case 37:
            name = QStringLiteral("2 to 1, 1 to 34");
            break;
        case 38:
            name = QStringLiteral("2 to 1, 2 to 35");
            break;
        case 39:
            name = QStringLiteral("2 to 1, 3 to 36");
            break;
        case 45:
            name = QStringLiteral("Red");
            break;
        case 46:
            name = QStringLiteral("Black");
            break;
        default:
            // Codes 37 to 48 not named above take the layouter's label. The rest are inside bets,
            // named from the numbers they cover.
            if (code >= 37 && code <= 48)
                name = layouter.label(code);
            else
                name = games::insideBetName(Timer36BoardLayouter::covers(code));
            break;
    }
    // A place without a label is still announced, by its code: 41 would read "41".
    if (name.isEmpty()) name = QString::number(code);
    return games::withStake(name, controller.bets(), code);
}

void setUpTimer36Keys(QWidget* screen, Timer36Controller& controller, Timer36Board& board,
                      Timer36BottomBar& bar, QWidget* confirm) {
    using Kind = games::BoardLayouter::Kind;
    // The callbacks below run after this function has returned, so they capture these pointers by
    // value.
    Timer36Board* b = &board;
    Timer36BottomBar* bottom = &bar;
    Timer36Controller* c = &controller;
    board.setSpotNamer([b, c](const games::BoardLayouter::Spot& spot) {
        return timer36SpotName(b->boardLayouter(), *c, spot.code, spot.kind == Kind::Chip);
    });
    // Backspace is the secondary click on the ringed place: it takes that place's bet back
    // where the table allows it, and does nothing where a right-click does nothing.
    board.setUndoKey([b] { b->pressRing(Qt::RightButton); });
    KeyboardFocus::setInitialFocus(&board);

    KeyboardFocus::makeControl(confirm, QStringLiteral("Confirm bets"));
    KeyboardFocus::makeControl(bar.neighbourButton(), QStringLiteral("Neighbour bets"));
    KeyboardFocus::makeControl(bar.removeSlot().button(), QStringLiteral("Remove"));
    KeyboardFocus::makeControl(bar.doubleSlot().button(), QStringLiteral("Double"));
    KeyboardFocus::makeControl(bar.historyButton(), QStringLiteral("History"));
    KeyboardFocus::makeControl(bar.leaveButton(), QStringLiteral("Leave Table"));
    // Tab goes from the board to the confirm button, then along the bar.
    QWidget::setTabOrder(&board, confirm);
    QWidget::setTabOrder(confirm, bar.neighbourButton());

    games::TableKeys::Chips chips;
    chips.count = [c] { return static_cast<int>(c->coins().size()); };
    chips.selected = [c] {
        for (size_t i = 0; i < c->coins().size(); ++i)
            if (c->coins()[i].value == c->selectedChip()) return static_cast<int>(i);
        // No chip in the row has the selected value.
        return -1;
    };
    // A chip of the chip row is a spot of the board: the key presses it as a tap does.
    chips.pick = [b](int index) {
        // The spot is copied before the press, so pressSpot does not work on the layouter's own
        // entry. An index without a chip spot presses nothing.
        if (const games::BoardLayouter::Spot* s = b->layouter().spot(index, Kind::Chip))
            b->pressSpot(games::BoardLayouter::Spot(*s), Qt::LeftButton);
    };
    auto* keys = new games::TableKeys(screen, std::move(chips));
    using Place = timer36::ScreenControls::RepeatPlace;
    keys->addButton(Qt::Key_B, [confirm] { return confirm; });
    // Clear and Repeat share one slot, so C and R ask which of them it holds now. The key that
    // does not match gets no button, and with the slot empty neither does.
    keys->addButton(Qt::Key_C, [bottom]() -> QWidget* {
        return bottom->repeatPlace() == Place::Clear ? bottom->repeatSlot().button() : nullptr;
    });
    keys->addButton(Qt::Key_R, [bottom]() -> QWidget* {
        return bottom->repeatPlace() == Place::Repeat ? bottom->repeatSlot().button() : nullptr;
    });
    keys->addButton(Qt::Key_D, [bottom] { return bottom->doubleSlot().button(); });
    keys->addButton(Qt::Key_Delete, [bottom] { return bottom->removeSlot().button(); });
    keys->addButton(Qt::Key_N, [bottom] { return bottom->neighbourButton(); });
    keys->addButton(Qt::Key_H, [bottom] { return bottom->historyButton(); });
    keys->addButton(Qt::Key_L, [bottom] { return bottom->leaveButton(); });
}

void nameTimer36Figures(TimerThirteenHistory& top, Timer36Controller& controller,
                        Timer36LastResultViewModel& results) {
    TimerThirteenHistory* panel = &top;
    // Both names are built from the texts the panel shows, not from the controller or the results,
    // so they are as current as the panel is when the signal arrives.
    const auto name = [panel] {
        QStringList numbers;
        for (const auto& line : panel->resultsColumn().lines()) numbers << line.text;
        KeyboardFocus::nameFigure(&panel->resultsColumn(), QStringLiteral("Last results ") +
                                                               numbers.join(QStringLiteral(", ")));
        KeyboardFocus::nameFigure(&panel->winningNumber(), QStringLiteral("Winning number ") +
                                                               panel->winningNumber().text());
    };
    // With the panel as context object, Qt drops both connections when the panel is destroyed, so
    // the captured pointer is not used after that.
    QObject::connect(&results, &Timer36LastResultViewModel::changed, panel, name);
    QObject::connect(&controller, &Timer36Controller::changed, panel, name);
    // The signals report later changes only; this call names the figures from the start.
    name();
}

}  // namespace kavra
