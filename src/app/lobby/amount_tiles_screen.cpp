/*
 * Builds the pages on which one amount is picked from a grid of animated tiles, with a button
 * below. The list from addCoins gives the tiles and their order, and a tile's position in it is
 * the index that select() takes. Taps and the constructor's first choice go through select(),
 * which keeps selected_, the frames and the checked state for the keyboard in step. Withdrawal and
 * AddBalance differ in the button's text and width and in their object name.
 */
#include "app/lobby/amount_tiles_screen.h"

#include "ui/box_button.h"
#include "ui/focus_navigation.h"
#include "ui/gif_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/text_widget.h"

#include <QPainter>

namespace kavra {

namespace {

const QColor kGreen(0x4C, 0xAF, 0x50);
constexpr double kButtonTextSize = 0.3;  // of the button's height

// The green button with fully rounded ends under the tiles.
BoxButton* makeAmountButton(const QString& text, QWidget* parent) {
    TextStyle style;
    style.family = QStringLiteral("lora_bold");
    BoxButton::Look look;
    look.fill = kGreen;
    look.radius = 1e6;  // half the height, whatever the height
    look.padding = {};
    look.textHeightFraction = kButtonTextSize;
    // Picking an amount moves no points; the button has nothing to do.
    auto* button = new BoxButton(text, style, look, nullptr, parent);
    button->setObjectName(QStringLiteral("amountButton"));
    return button;
}

}  // namespace

const std::vector<AddCoin>& addCoins() {
    // Built on the first call and shared after that, so the returned reference stays valid.
    static const std::vector<AddCoin> coins = {
        {QStringLiteral("assets/coin/add_100.gif"), 100},
        {QStringLiteral("assets/coin/add_200.gif"), 200},
        {QStringLiteral("assets/coin/add_300.gif"), 300},
        {QStringLiteral("assets/coin/add_500.gif"), 500},
        {QStringLiteral("assets/coin/add_1000.gif"), 1000},
        {QStringLiteral("assets/coin/add_3000.gif"), 3000},
        {QStringLiteral("assets/coin/add_5000.gif"), 5000},
        {QStringLiteral("assets/coin/add_10k.gif"), 10000},
    };
    return coins;
}

AmountTile::AmountTile(const AddCoin& coin, QWidget* parent)
    : Tappable<QWidget>(parent), coin_(coin), picture_(new GifWidget(coin.image, this)) {
    setObjectName(coin.image);
    setCursor(Qt::PointingHandCursor);
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AmountTile::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    placePicture();
    update();
}

void AmountTile::placePicture() {
    // The border lies around the picture, not over it.
    const int inset = selected_ ? kBorderWidth : 0;
    // A selected tile of 100 x 50 holds its picture at 96 x 46, which frees the strip where
    // paintEvent draws the frame. Children lie above the tile's own painting, so a full-size
    // picture could hide the frame.
    picture_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

void AmountTile::resizeEvent(QResizeEvent* e) {
    Tappable<QWidget>::resizeEvent(e);
    placePicture();
}

void AmountTile::paintEvent(QPaintEvent*) {
    if (!selected_) return;
    QPainter p(this);
    const double half = kBorderWidth / 2.0;
    p.setPen(QPen(kGreen, kBorderWidth));
    p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

// options_ must stay declared before button_ in the class: members are initialised in that order,
// and the button's text is read from options_ after the parameter was moved from.
AmountTilesScreen::AmountTilesScreen(AppContext& ctx, AmountTilesOptions options, QWidget* parent)
    : WalletPageFrame(ctx, parent),
      options_(std::move(options)),
      button_(makeAmountButton(options_.buttonText, this)) {
    auto* arrows = new ArrowFocusGroup(this);
    for (const AddCoin& coin : addCoins()) {
        auto* tile = new AmountTile(coin, this);
        // Taken before the push, so it equals the tile's place in tiles_.
        const int index = static_cast<int>(tiles_.size());
        tile->setOnTap([this, index] { select(index); });
        KeyboardFocus::makeControl(tile, QString::number(coin.value), QAccessible::RadioButton);
        arrows->add(tile);
        tiles_.push_back(tile);
    }
    // Runs once all tiles exist and frames the first one. select() has no shortcut for an
    // unchanged index, since here selected_ already holds the value passed.
    select(selected_);
    // Picking an amount does not move any points yet, so the button has nothing to do; the
    // keyboard still reaches it, as a pointer does.
    button_->setOnTap({});
    KeyboardFocus::makeControl(button_, options_.buttonText);
}

void AmountTilesScreen::select(int index) {
    // An index outside the list is ignored and the former choice stays.
    if (index < 0 || index >= static_cast<int>(tiles_.size())) return;
    selected_ = index;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setSelected(int(i) == index);
        KeyboardFocus::setChecked(tiles_[i], int(i) == index);
    }
}

void AmountTilesScreen::layoutContent(const ScreenMetrics& s, int top) {
    const int gridWidth = s.wi(kGridWidth);
    const int left = (width() - gridWidth) / 2;
    // Whole-pixel tiles twice as wide as high, so that all eight are the same size.
    const int tileWidth =
        std::max(0, (gridWidth - (kTilesPerRow - 1) * kTileSpacing) / kTilesPerRow);
    // With a grid 800 wide, (800 - 3 * 10) / 4 gives 192, so tiles are 192 x 96 and the 2 pixels
    // left over stay free at the right.
    const int tileHeight = tileWidth / 2;
    const int gridTop = top + s.hi(kTopSpace);
    // Rounds up, so a started row counts: 8 tiles give 2 rows, 9 would give 3.
    const int rows = (static_cast<int>(tiles_.size()) + kTilesPerRow - 1) / kTilesPerRow;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const int row = static_cast<int>(i) / kTilesPerRow;
        const int col = static_cast<int>(i) % kTilesPerRow;
        tiles_[i]->setGeometry(left + col * (tileWidth + kTileSpacing),
                               gridTop + row * (tileHeight + kTileSpacing), tileWidth, tileHeight);
    }
    // Gaps lie between rows only: two rows of 96 take 202.
    const int gridHeight = rows * tileHeight + std::max(0, rows - 1) * kTileSpacing;
    const int buttonWidth = s.wi(options_.buttonWidth);
    button_->setGeometry((width() - buttonWidth) / 2, gridTop + gridHeight + s.hi(kButtonGap),
                         buttonWidth, s.hi(kButtonHeight));
}

Withdrawal::Withdrawal(AppContext& ctx, QWidget* parent)
    : AmountTilesScreen(ctx, {QStringLiteral("Withdrawal Amount"), 0.3}, parent) {
    setObjectName(QStringLiteral("Withdrawal"));
}

AddBalance::AddBalance(AppContext& ctx, QWidget* parent)
    : AmountTilesScreen(ctx, {QStringLiteral("Add Amount"), 0.22}, parent) {
    setObjectName(QStringLiteral("AddBalance"));
}

}  // namespace kavra
