#pragma once

#include <QWidget>
#include <functional>

namespace kavra {

class ProfileViewModel;
class TextWidget;
class ImageButton;

// The lobby's top bar: the amusement notice and the player's name on the left, the brand in
// the centre, the balance on the right, and the menu and log-out buttons at the top right. It
// redraws whenever the profile changes.
class DashboardAppBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kAmusementLine = "STRICTLY FOR AMUSEMENT ONLY";

    DashboardAppBar(ProfileViewModel& profile, std::function<void()> onMenu,
                    std::function<void()> onLogOut, QWidget* parent = nullptr);

    // Lays the bar out for a screen of width W and height H (the bar itself is 9% of H high).
    void applyMetrics(double screenWidth, double screenHeight);

    QString shownUserName() const;
    QString shownBalance() const;
    QWidget* menuButton() const { return menuButton_; }
    ImageButton* logOutButton() const { return logOutButton_; }

private:
    void refresh();

    ProfileViewModel& profile_;
    TextWidget* amusement_ = nullptr;
    TextWidget* nameLabel_ = nullptr;
    TextWidget* userName_ = nullptr;
    QWidget* nameBox_ = nullptr;
    QWidget* brandPicture_ = nullptr;
    TextWidget* brand_ = nullptr;
    TextWidget* balanceLabel_ = nullptr;
    TextWidget* balance_ = nullptr;
    QWidget* balanceBox_ = nullptr;
    QWidget* menuButton_ = nullptr;
    ImageButton* logOutButton_ = nullptr;
};

}  // namespace kavra
