/*
 * Shows the player's name and balance in a bar with the brand between them, plus a menu and a
 * log-out button near the right edge. The constructor builds three groups in a row layout, while
 * the two buttons are placed by hand. Texts come from the profile: its changed signal runs
 * refresh(). Sizes come from applyMetrics(), which has to run after the bar has its height,
 * because the room for the brand picture is worked out from height(), and again when the screen
 * size or that height changes.
 */
#include "app/lobby/dashboard_app_bar.h"

#include "app/session/profile_view_model.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kavra {

namespace {

const QColor kYellow(255, 235, 59);
const QColor kMenuGreen(46, 160, 67);

// Sizes as fractions of the screen width (W) or height (H).
constexpr double kAmusementSize = 0.01;  // W
constexpr double kLabelSize = 0.015;     // W
constexpr double kUserNameSize = 0.013;  // W
constexpr double kBrandSize = 0.01;      // W
constexpr double kBalanceSize = 0.015;   // W
constexpr double kBoxWidth = 0.15;       // W
constexpr double kMenuIconSize = 0.035;  // H
constexpr double kMenuTop = 0.012;       // H
constexpr double kMenuRight = 0.075;     // W
constexpr double kLogOutSize = 0.055;    // H
constexpr int kBrandPictureHeight = 40;  // logical pixels
constexpr int kMenuPadding = 3;
constexpr double kLineHeight = 1.5;  // of the text size
// The 3 above and 3 below that ValueBox sets as its layout margins; change them together.
constexpr int kBoxFrame = 6;

// A framed box holding one value (the name or the balance).
class ValueBox final : public QWidget {
public:
    ValueBox(TextWidget* text, QWidget* parent = nullptr) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 3, 8, 3);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(212, 175, 55), 1.2));
        p.setBrush(QColor(0, 0, 0, 120));
        // Inset by half the 1.2 pen, so that the frame is not cut at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 4, 4);
    }
};

// The menu button: a white menu icon on a small green square with slightly rounded corners.
class MenuButton final : public Tappable<QWidget> {
public:
    MenuButton(std::function<void()> onTap, QWidget* parent) : Tappable<QWidget>(parent) {
        setOnTap(std::move(onTap));
        setObjectName(QStringLiteral("menuButton"));
        setCursor(Qt::PointingHandCursor);
        KeyboardFocus::makeControl(this, QStringLiteral("Menu"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kMenuGreen);
        p.drawRoundedRect(QRectF(rect()), 2, 2);
        // Three bars, as the usual menu icon draws them within its square.
        const QRectF icon =
            QRectF(rect()).adjusted(kMenuPadding, kMenuPadding, -kMenuPadding, -kMenuPadding);
        // In an icon square of 24 the bars are 2 high and 18 wide, start 3 from the left and have
        // their tops at 5, 11 and 17.
        const double barH = icon.height() / 12.0;
        const double left = icon.left() + icon.width() * 0.125;
        const double w = icon.width() * 0.75;
        p.setBrush(Qt::white);
        for (double y : {0.25, 0.5, 0.75})
            p.drawRect(QRectF(left, icon.top() + icon.height() * y - barH / 2, w, barH));
    }
};

TextWidget* styled(const QString& text, QColor color, int weight = 400) {
    TextStyle style;
    style.color = color;
    style.weight = weight;
    style.maxLines = 1;
    // The size 14 holds until applyMetrics sets one from the screen.
    return textWidget(text, 14, style);
}

void setTextSize(TextWidget* t, double size) {
    // Changes a copy of the present style, so colour, weight and alignment survive each new size.
    TextStyle style = t->style();
    style.size = size;
    t->setStyle(style);
}

}  // namespace

DashboardAppBar::DashboardAppBar(ProfileViewModel& profile, std::function<void()> onMenu,
                                 std::function<void()> onLogOut, QWidget* parent)
    : QWidget(parent), profile_(profile) {
    setObjectName(QStringLiteral("DashboardAppBar"));

    amusement_ = styled(QString::fromLatin1(kAmusementLine), Qt::white, 600);
    // The trailing space makes the gap to the box, as the row's spacing is 0.
    nameLabel_ = styled(QStringLiteral("Name "), kYellow);
    userName_ = styled(QString(), Qt::white);
    userName_->setObjectName(QStringLiteral("userName"));
    nameBox_ = new ValueBox(userName_);
    // The groups are made without a parent; adding them to the bar's layout below makes the bar
    // their owner.
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(2);
    leftColumn->addWidget(amusement_);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    nameRow->addWidget(nameLabel_);
    nameRow->addWidget(nameBox_);
    leftColumn->addLayout(nameRow);

    auto* centre = new QWidget;
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    auto* picture =
        new ImageWidget(QStringLiteral("assets/card.png"), nullptr, ImageWidget::Fit::Contain);
    brandPicture_ = picture;
    brand_ = styled(QStringLiteral("KAVRA"), Qt::white, 700);
    TextStyle brandStyle = brand_->style();
    brandStyle.alignment = Qt::AlignCenter;
    brand_->setStyle(brandStyle);
    centreColumn->addWidget(picture, 0, Qt::AlignHCenter);
    centreColumn->addWidget(brand_);

    balanceLabel_ = styled(QStringLiteral("Balance "), kYellow);
    balance_ = styled(QString(), Qt::white);
    balance_->setObjectName(QStringLiteral("balance"));
    balanceBox_ = new ValueBox(balance_);
    auto* right = new QWidget;
    auto* rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    rightRow->setSpacing(0);
    rightRow->addWidget(balanceLabel_);
    rightRow->addWidget(balanceBox_);

    // Spread evenly: equal space before, between and after the three groups.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(left);
    row->addStretch(1);
    row->addWidget(centre);
    row->addStretch(1);
    row->addWidget(right);
    row->addStretch(1);

    // These two stay out of the row and have no proper place until applyMetrics gives them one.
    menuButton_ = new MenuButton(std::move(onMenu), this);
    logOutButton_ =
        new ImageButton(QStringLiteral("assets/button/cancel.png"), std::move(onLogOut), this);
    logOutButton_->setObjectName(QStringLiteral("logOutButton"));
    logOutButton_->setCursor(Qt::PointingHandCursor);
    KeyboardFocus::makeControl(logOutButton_, QStringLiteral("Log Out"));

    connect(&profile_, &ProfileViewModel::changed, this, &DashboardAppBar::refresh);
    // Fills in the texts, which are empty until now; the signal covers later changes.
    refresh();
}

void DashboardAppBar::applyMetrics(double screenWidth, double screenHeight) {
    // A local ScreenMetrics, so the sizes follow the arguments and not the shared screenMetrics().
    ScreenMetrics s;
    s.update(QSizeF(screenWidth, screenHeight));
    setTextSize(amusement_, s.w(kAmusementSize));
    setTextSize(nameLabel_, s.w(kLabelSize));
    setTextSize(userName_, s.w(kUserNameSize));
    setTextSize(brand_, s.w(kBrandSize));
    setTextSize(balanceLabel_, s.w(kLabelSize));
    setTextSize(balance_, s.w(kBalanceSize));
    // Each box is one line of its text high, plus its frame.
    nameBox_->setFixedSize(s.wi(kBoxWidth), qRound(s.w(kUserNameSize) * kLineHeight) + kBoxFrame);
    balanceBox_->setFixedSize(s.wi(kBoxWidth), qRound(s.w(kBalanceSize) * kLineHeight) + kBoxFrame);
    const QPixmap card = loadAssetPixmap(QStringLiteral("assets/card.png"));
    // 40 high, or as high as fits above "KAVRA" in a bar too low for that (a small window at
    // a large scale), so that the word is not drawn over the picture.
    const int room = height() - qRound(s.w(kBrandSize) * kLineHeight) - 4;
    // With brand text of 10 its line takes 15: a bar 60 high leaves 41, capped at 40, and one 50
    // high leaves 31. The lower limit of 1 holds when the room is zero or negative.
    const int pictureHeight = std::clamp(room, 1, kBrandPictureHeight);
    // Keeps the picture's proportions: 200 x 100 becomes 80 x 40. Without a picture the space is
    // square.
    const int pictureWidth =
        card.isNull() ? pictureHeight : pictureHeight * card.width() / std::max(1, card.height());
    brandPicture_->setFixedSize(pictureWidth, pictureHeight);

    const int menu = s.hi(kMenuIconSize) + 2 * kMenuPadding;
    // On a 1000 x 1000 screen the button is 35 + 2 * 3 = 41 wide and begins at 1000 - 75 - 41 =
    // 884. The position counts from the screen width passed in, so the bar is expected to span the
    // screen.
    menuButton_->setGeometry(s.wi(1.0) - s.wi(kMenuRight) - menu, s.hi(kMenuTop), menu, menu);
    const int logOut = s.hi(kLogOutSize);
    logOutButton_->setGeometry(s.wi(1.0) - logOut, 0, logOut, logOut);
    // Both may overlap the right-hand group, so they go on top to be seen and clicked.
    menuButton_->raise();
    logOutButton_->raise();
}

QString DashboardAppBar::shownUserName() const {
    return userName_->text();
}
QString DashboardAppBar::shownBalance() const {
    return balance_->text();
}

void DashboardAppBar::refresh() {
    userName_->setText(profile_.userName());
    balance_->setText(profile_.walletText());
    // Read back from the widgets after setText, so the name given to each box matches what it
    // shows.
    KeyboardFocus::nameFigure(nameBox_, QStringLiteral("Name ") + userName_->text());
    KeyboardFocus::nameFigure(balanceBox_, QStringLiteral("Balance ") + balance_->text());
}

}  // namespace kavra
