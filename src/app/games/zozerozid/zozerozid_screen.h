#pragma once

#include "ui/route_stack.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;

namespace kavra {

struct AppContext;
class BlinkingButton;
class BlinkingStar;
class GifWidget;
class ImageButton;
class ImageWidget;
class SmallText;
class TextWidget;
class ZozErozidController;
class ZozErozidWheel;
class ZozNumberCell;
class ZozChipTray;
class ZozLastData;

// The table screen of the ten-number wheel game: the balance, timer, last win and last results
// at the top, the wheel, two chip trays with "Take", "Cancel Bet", history and "Bet Ok", the
// ten number cells and the bottom bar. It owns no game state: every rebuild reads the
// controller, the last result and the profile.
class ZozErozid final : public QWidget, public BackHandler {
    Q_OBJECT
public:
    static constexpr const char* kExitQuestion = "Are you sure you want to\ngo to Lobby?";

    explicit ZozErozid(AppContext& ctx, QWidget* parent = nullptr);
    ~ZozErozid() override;

    bool onBackRequested() override;
    void openExitConfirmation();
    void openHistory();

    // For tests, benchmarks and previews.
    ZozErozidWheel* wheel() const { return wheel_; }
    ZozNumberCell* cell(int number) const;
    ZozChipTray* leftTray() const { return trays_[0]; }
    ZozChipTray* rightTray() const { return trays_[1]; }
    BlinkingButton* takeButton() const { return take_; }
    BlinkingButton* cancelButton() const { return cancel_; }
    BlinkingButton* betOkButton() const { return betOk_; }
    ImageButton* historyButton() const { return history_; }
    GifWidget* treasure() const { return treasure_; }
    QWidget* exitButton() const { return exit_; }
    QString scoreText() const;
    QString timerText() const;
    QString winnerText() const;
    QString bottomText() const;
    QString totalText() const;
    const std::array<BlinkingStar*, 7>& stars() const { return stars_; }
    // Reads every state object and sets what the screen shows (also queued after changes).
    void rebuild();

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // The widgets of each part of the screen, in the order they stack.
    void buildTopBand();
    void buildMiddleBand();
    void buildBottomBar();
    void buildWheel();
    // Places the widgets on ZozErozidScreenLayout's rectangles.
    void relayout();
    // A wheel of that diameter over the background.
    ZozErozidWheel* makeWheel(double diameter);
    // Hands the wheel the controls over it that hide parts of it.
    void coverWheel();
    void scheduleRebuild();
    void tapNumber(int number);
    void tapCancel();
    void tapBetOk();

    AppContext& ctx_;
    ZozErozidController& controller_;
    ImageWidget* background_;
    ZozErozidWheel* wheel_ = nullptr;
    ImageWidget* centreStill_;
    GifWidget* centreGif_;
    ImageWidget* marker_;
    // Top band.
    ImageWidget* scoreWord_;
    ImageWidget* timeWord_;
    ImageWidget* winnerWord_;
    ImageWidget* lastDataWord_;
    GifWidget* scoreBox_;
    GifWidget* timeBox_;
    GifWidget* timerBlink_;
    QWidget* winnerBox_;
    SmallText* scoreValue_;
    TextWidget* timeValue_;
    SmallText* winnerValue_;
    ZozLastData* lastData_;
    // Middle band.
    std::array<ZozChipTray*, 2> trays_{};
    BlinkingButton* take_;
    BlinkingButton* cancel_;
    ImageButton* history_;
    BlinkingButton* betOk_;
    GifWidget* treasure_;
    std::array<BlinkingStar*, 7> stars_{};
    // Number cells and bottom bar.
    std::array<ZozNumberCell*, 10> cells_{};
    ImageWidget* totalBox_;
    SmallText* totalValue_;
    ImageWidget* messageBox_;
    TextWidget* messageValue_;
    QWidget* exit_;
    double builtForWidth_ = 0;
    bool rebuildPending_ = false;
};

}  // namespace kavra
