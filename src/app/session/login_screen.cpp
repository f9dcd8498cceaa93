#include "app/session/login_screen.h"

#include "app/session/auth_view_model.h"
#include "app/session/login_exit_dialog.h"
#include "app/shell/app_context.h"
#include "app/shell/notices.h"
#include "app/shell/typed_registry.h"
#include "platform/device_info.h"
#include "platform/timers.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"
#include "ui/tick_box.h"
#include "ui/upper_case_text_formatter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kavra {

namespace {

// Margins and fixed sizes are in pixels; the values marked H or W are fractions of the page's
// height or width, resolved in resizeEvent().
constexpr int kCloseMargin = 16;
constexpr int kCloseSize = 44;
constexpr double kPanelHeight = 0.27;  // of H
constexpr double kPanelRadius = 24;
constexpr int kFieldHeight = 42;
constexpr double kCheckTextSize = 14;
constexpr double kTipSize = 15.5;
constexpr double kLoginButtonHeight = 0.075;  // of H
constexpr double kLoginButtonWidth = 0.15;    // of W

const char* const kTips[] = {
    "#  Register and PLAY FOR FREE",
    "#  Get 100 FREE CHIPS on every login.",
    "#  Great PRIZES and GIFTS to be won on surprise competition.",
    "#  NO DEPOSITS (or) any charges required to play on the site.",
    "#  No Redemption (or) Cash Winnings.",
};

// White on black, bold: the field labels and the check box.
const char* const kFieldStyle =
    "QLineEdit { background: white; color: black; font-family: roboto; font-weight: bold;"
    " font-size: 15px; border: 2px solid #1e63d6; border-radius: 4px; padding: 0 8px;"
    " lineedit-password-character: 8226; }";

// The circular close button: a white X on a translucent black disc with a thin white rim.
class CloseCircleButton final : public QWidget {
public:
    CloseCircleButton(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("closeButton"));
        setCursor(Qt::PointingHandCursor);
        KeyboardFocus::makeControl(this, QStringLiteral("Exit"));
        setFixedSize(kCloseSize, kCloseSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of one pixel keeps the 1.2 wide rim from being cut off at the widget's edge. A
        // 44 pixel button thus has a disc 42 wide, and each arm of the X reaches 8.4 across and
        // 8.4 down or up from the centre.
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(disc);
        const double arm = disc.width() * 0.2;
        const QPointF c = disc.center();
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        p.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
    }
    void mousePressEvent(QMouseEvent* e) override {
        pressed_ = true;
        // An accepted press does not travel on to the parent widget, and it makes this widget the
        // one that gets the matching release.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A tap needs both press and release inside the button, so dragging off it before letting
        // go cancels the tap.
        const bool inside = rect().contains(e->position().toPoint());
        const bool wasPressed = pressed_;
        // Reset before the callback runs, so whatever that does, another tap needs a new press.
        pressed_ = false;
        e->accept();
        if (wasPressed && inside && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    bool pressed_ = false;
};

// The translucent black panel along the bottom edge, its top corners rounded.
class BottomPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        // The rounded shape reaches one radius, 24 pixels, below the widget and the clip cuts that
        // part away, which leaves the bottom corners square.
        path.addRoundedRect(r.adjusted(0, 0, 0, kPanelRadius), kPanelRadius, kPanelRadius);
        p.setClipRect(r);
        p.fillPath(path, QColor(0, 0, 0, 150));
    }
};

TextWidget* label(const QString& text) {
    TextStyle style;
    style.weight = 700;
    style.size = 15;
    style.maxLines = 1;
    return textWidget(text, style.size, style);
}

}  // namespace

LoginScreen::LoginScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("LoginScreen"));
    background_ =
        new ImageWidget(QStringLiteral("assets/bg/login_bg.png"), this, ImageWidget::Fit::Cover);

    panel_ = new BottomPanel(this);
    auto* columns = new QHBoxLayout(panel_);
    columns->setContentsMargins(24, 16, 24, 16);
    columns->setSpacing(24);
    columns->addWidget(buildTips(), 4);
    columns->addWidget(buildFields(), 4);
    loginButton_ =
        new ImageButton(QStringLiteral("assets/button/login_btn.png"), [this] { signIn(); });
    loginButton_->setObjectName(QStringLiteral("loginButton"));
    loginButton_->setCursor(Qt::PointingHandCursor);
    KeyboardFocus::makeControl(loginButton_, QStringLiteral("Login"));
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(loginButton_, 0, Qt::AlignCenter);
    columns->addWidget(right, 2);

    closeButton_ = new CloseCircleButton([this] { openExitDialog(); }, this);

    // The device check of the last dashboard visit ends once this screen is up.
    ctx_.timers.after(0, this, [this] { closeDeviceCheck(); });
}

QWidget* LoginScreen::buildTips() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    TextStyle style;
    style.weight = 700;
    style.maxLines = 1;
    // One stretch before the first tip and one after each tip spread the lines evenly over the
    // panel's height.
    column->addStretch(1);
    for (const char* tip : kTips) {
        column->addWidget(textWidget(QString::fromLatin1(tip), kTipSize, style));
        column->addStretch(1);
    }
    return box;
}

QWidget* LoginScreen::buildFields() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);

    userName_ = new QLineEdit;
    userName_->setObjectName(QStringLiteral("userName"));
    userName_->setValidator(new UpperCaseTextFormatter(userName_));
    password_ = new QLineEdit;
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    userName_->setAccessibleName(QStringLiteral("USERNAME"));
    password_->setAccessibleName(QStringLiteral("PASSWORD"));
    KeyboardFocus::setInitialFocus(userName_);
    for (QLineEdit* field : {userName_, password_}) {
        field->setFixedHeight(kFieldHeight);
        field->setStyleSheet(QString::fromLatin1(kFieldStyle));
    }
    // Enter in either field signs in, as the login button does.
    connect(userName_, &QLineEdit::returnPressed, this, &LoginScreen::signIn);
    connect(password_, &QLineEdit::returnPressed, this, &LoginScreen::signIn);

    TextStyle checkStyle;
    checkStyle.size = kCheckTextSize;
    checkStyle.weight = 700;
    remember_ = new TickBox(QStringLiteral("REMEMBER  PASSWORD"), checkStyle);
    remember_->setObjectName(QStringLiteral("rememberPassword"));
    remember_->setChecked(true);

    grid->setRowStretch(0, 1);
    grid->addWidget(label(QStringLiteral("USERNAME")), 1, 0);
    grid->addWidget(userName_, 1, 1);
    grid->addWidget(label(QStringLiteral("PASSWORD")), 2, 0);
    grid->addWidget(password_, 2, 1);
    grid->addWidget(remember_, 3, 1, Qt::AlignRight);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

void LoginScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A page covers the window, so its own size is the screen size; this also holds while the
    // root has not yet recorded a new window size.
    ScreenMetrics s;
    s.update(QSizeF(size()));
    background_->setGeometry(rect());
    // A page of 1280 by 720 gives a panel about 194 high with its top near 526, and a login button
    // of about 192 by 54.
    const int panelHeight = s.hi(kPanelHeight);
    panel_->setGeometry(0, height() - panelHeight, width(), panelHeight);
    loginButton_->setFixedSize(s.wi(kLoginButtonWidth), s.hi(kLoginButtonHeight));
    // Placed by its left edge, so its own width is subtracted too: at a width of 1280 that is 1280
    // - 16 - 44 = 1220.
    closeButton_->move(width() - kCloseMargin - closeButton_->width(), kCloseMargin);
    closeButton_->raise();
}

void LoginScreen::signIn() {
    // The device id is read before the fields are looked at.
    const QString deviceId = ctx_.device.deviceId();
    // The checks stop at the first empty field, so with both empty only the user name notice
    // appears. Text is not trimmed: a password of spaces counts as filled in.
    if (userName_->text().isEmpty()) {
        Utils::show(QString::fromLatin1(kEnterUserName), ctx_);
        return;
    }
    if (password_->text().isEmpty()) {
        Utils::show(QString::fromLatin1(kEnterPassword), ctx_);
        return;
    }
    // The server binds the account to this id, so without one no request is sent.
    if (deviceId.isEmpty()) return;
    Json request = Json::object();
    request["username"] = json::toStd(userName_->text());
    request["password"] = json::toStd(password_->text());
    request["device_id"] = json::toStd(deviceId);
    ctx_.states.get<AuthViewModel>().loginApi(request, ctx_, this);
}

void LoginScreen::openExitDialog() {
    // The dialog's action runs later; the guard turns a Yes into nothing once this screen has been
    // destroyed.
    QPointer<LoginScreen> self(this);
    LoginExitDialog::open(ctx_, [self] {
        // Closing the main window ends the application.
        if (self && self->window()) self->window()->close();
    });
}

bool LoginScreen::onBackRequested() {
    openExitDialog();
    return true;
}

// The connection belongs to the shared view model, not to a page, so leaving a page does not by
// itself close it.
void LoginScreen::closeDeviceCheck() {
    auto& auth = ctx_.states.get<AuthViewModel>();
    if (auth.isDeviceCheckConnected()) auth.disconnect();
}

}  // namespace kavra
