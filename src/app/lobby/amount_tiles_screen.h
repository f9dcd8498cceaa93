#pragma once

#include "app/lobby/wallet_page_frame.h"
#include "ui/tappable.h"

#include <QString>
#include <vector>

namespace kavra {

class BoxButton;
class GifWidget;
class TextWidget;

// An amount the player can pick: its animated picture and its value in points.
struct AddCoin {
    QString image;
    int value = 0;
};

// The tiles of the withdrawal and add-balance pages, in the order shown.
const std::vector<AddCoin>& addCoins();

// A tile: the amount's picture, framed in green while it is the selected one.
class AmountTile final : public Tappable<QWidget> {
    Q_OBJECT
public:
    static constexpr int kBorderWidth = 2;

    explicit AmountTile(const AddCoin& coin, QWidget* parent = nullptr);

    const AddCoin& coin() const { return coin_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    GifWidget* picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placePicture();

    AddCoin coin_;
    GifWidget* picture_;
    bool selected_ = false;
};

struct AmountTilesOptions {
    QString buttonText;
    double buttonWidth = 0;  // of W
};

// A page of amount tiles to pick from and a button under them. The button has no action yet:
// picking an amount moves no points.
class AmountTilesScreen : public WalletPageFrame {
    Q_OBJECT
public:
    static constexpr double kTopSpace = 0.3;   // of H, below the "Back" button
    static constexpr double kGridWidth = 0.8;  // of W
    static constexpr int kTilesPerRow = 4;
    static constexpr int kTileSpacing = 10;        // both ways
    static constexpr double kButtonGap = 0.05;     // of H, above the button
    static constexpr double kButtonHeight = 0.11;  // of H

    AmountTilesScreen(AppContext& ctx, AmountTilesOptions options, QWidget* parent = nullptr);

    int selectedIndex() const { return selected_; }
    void select(int index);
    const std::vector<AmountTile*>& tiles() const { return tiles_; }
    BoxButton* amountButton() const { return button_; }

protected:
    void layoutContent(const ScreenMetrics& s, int top) override;

private:
    AmountTilesOptions options_;
    std::vector<AmountTile*> tiles_;
    BoxButton* button_;
    int selected_ = 0;
};

// Route "/withdrawal".
class Withdrawal final : public AmountTilesScreen {
    Q_OBJECT
public:
    explicit Withdrawal(AppContext& ctx, QWidget* parent = nullptr);
};

// Route "/addBalance".
class AddBalance final : public AmountTilesScreen {
    Q_OBJECT
public:
    explicit AddBalance(AppContext& ctx, QWidget* parent = nullptr);
};

}  // namespace kavra
