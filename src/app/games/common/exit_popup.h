#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace kavra {

struct AppContext;

namespace games {

// What a game's exit confirmation shows: the question, its size, the background picture and
// the two picture buttons. The games differ only in these values.
struct ExitPopUpLook {
    QString message;
    double textSize = 40;
    QString background;
    QString yesPicture;
    QString noPicture;
    // Both buttons' size in logical pixels; absent: each picture at its own size.
    std::optional<QSize> buttonSize;
};

// The confirmation a game screen opens before the player leaves the table: W x 0.5 by H x 0.6
// over a transparent barrier, the centred question in weight 900, and Yes / No picture buttons
// side by side. Yes runs the caller's action (which closes the table); No closes the dialog.
class ExitPopUp final : public QWidget {
    Q_OBJECT
public:
    ExitPopUp(AppContext& ctx, ExitPopUpLook look, std::function<void()> onYes,
              QWidget* parent = nullptr);

    // Builds the dialog and puts it on screen.
    static ExitPopUp* open(AppContext& ctx, ExitPopUpLook look, std::function<void()> onYes);

    const ExitPopUpLook& look() const { return look_; }
    void tapYes();
    void tapNo();

private:
    AppContext& ctx_;
    ExitPopUpLook look_;
    std::function<void()> onYes_;
    bool answered_ = false;
};

}  // namespace games
}  // namespace kavra
