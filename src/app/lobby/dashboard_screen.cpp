#include "app/lobby/dashboard_screen.h"

#include "app/lobby/dashboard_app_bar.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_help_dialog.h"
#include "app/lobby/dashboard_menu.h"
#include "app/lobby/lobby_entries.h"
#include "app/session/auth_view_model.h"
#include "app/session/logout.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/exit_app_popup.h"
#include "app/shell/features.h"
#include "app/shell/navigator.h"
#include "app/shell/routers.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"
#include "ui/focus_navigation.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kavra {

DashboardScreen::DashboardScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      background_(new ImageWidget(QStringLiteral("assets/bg/home_bg.png"), this)) {
    setObjectName(QStringLiteral("DashboardScreen"));
    // Where captions go: under the cards, so that none lies over a card's picture or title.
    auto* captions = new QWidget(this);
    captions->setObjectName(QStringLiteral("captionPlace"));
    captions->setAttribute(Qt::WA_TransparentForMouseEvents);
    appBar_ = new DashboardAppBar(
        ctx.states.get<ProfileViewModel>(), [this] { openMenu(); }, [this] { confirmLogOut(); },
        this);

    const auto tapThen = [this](std::function<void()> open) {
        return [this, open = std::move(open)] {
            ctx_.audio.playSpinMusic(QString::fromLatin1(kTapSound));
            open();
        };
    };
    const std::vector<GameModel> games = {
        {QStringLiteral("assets/3.png"), tapThen([this] { openRoulette(); })},
        {QStringLiteral("assets/4.png"),
         tapThen([this] { ctx_.navigator.pushNamed(QStringLiteral("/divi36")); })},
        {QStringLiteral("assets/2.png"),
         tapThen([this] { ctx_.navigator.pushReplacementNamed(QStringLiteral("/zozErozid")); })},
    };
    const char* const names[] = {"Roulette", "Divi 36", "Zoz Erozid"};
    auto* arrows = new ArrowFocusGroup(this);
    for (const GameModel& game : games) {
        auto* card = new DashboardGameCard(
            game, ctx.timers, [this] { return isUp(); }, this);
        card->setObjectName(game.image);
        KeyboardFocus::makeControl(card, QString::fromLatin1(names[cards_.size()]));
        arrows->add(card);
        cards_.push_back(card);
    }
    // The player comes to the lobby to pick a game.
    KeyboardFocus::setInitialFocus(cards_.front());

    // After the first frame: the profile refresh, then on the next turn the device check.
    ctx_.timers.after(0, this, [this] { opened(); });
}

void DashboardScreen::opened() {
    ctx_.states.get<ProfileViewModel>().profileApi(ctx_);
    ctx_.timers.after(0, this,
                      [this] { ctx_.states.get<AuthViewModel>().checkLoginToServer(ctx_); });
}

bool DashboardScreen::isUp() const {
    return ctx_.navigator.isOnStack(this);
}

void DashboardScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A page covers the window, so its own size is the screen size.
    ScreenMetrics s;
    s.update(QSizeF(size()));
    background_->setGeometry(rect());
    appBar_->setGeometry(0, 0, width(), s.hi(kAppBarHeight));
    appBar_->applyMetrics(s.width, s.height);

    const QSize card(s.wi(kCardWidth), s.hi(kCardHeight));
    const int gap = s.wi(kCardSpacing);
    const int rowWidth = static_cast<int>(cards_.size()) * card.width() +
                         (static_cast<int>(cards_.size()) - 1) * gap;
    int x = (width() - rowWidth) / 2;
    const int y = s.hi(kAppBarHeight) + s.hi(kCardsGap);
    for (DashboardGameCard* c : cards_) {
        c->setCardSize(card);
        const QRect cardRect(QPoint(x, y), card);
        QRect box(QPoint(0, 0), c->size());
        box.moveCenter(cardRect.center());
        c->setGeometry(box);
        x += card.width() + gap;
    }
    const int below = y + card.height() + s.hi(0.02);
    if (auto* captions = findChild<QWidget*>(QStringLiteral("captionPlace")))
        captions->setGeometry(width() / 10, below, width() * 8 / 10,
                              std::max(0, height() - below - s.hi(0.02)));
}

bool DashboardScreen::onBackRequested() {
    confirmLogOut();
    return true;
}

void DashboardScreen::confirmLogOut() {
    AppContext& ctx = ctx_;
    ExitAppPopUp::open(ctx, [&ctx] { Logout::run(ctx); });
}

DashboardMenu* DashboardScreen::openMenu() {
    auto menu = std::make_shared<QPointer<DashboardMenu>>();
    // Every entry but "Log Out" closes the menu first; the logout clears the whole stack.
    const auto closingThen = [this, menu](std::function<void()> next) {
        return [this, menu, next = std::move(next)] {
            if (*menu) ctx_.navigator.closeDialog(*menu);
            next();
        };
    };
    AppContext& ctx = ctx_;
    std::vector<DashboardMenu::Entry> entries = {
        {QStringLiteral("Pay History"),
         closingThen([this] { ctx_.navigator.pushNamed(QStringLiteral("/payHistory")); })},
        {QStringLiteral("Point History"), closingThen([this] {
             Features::open(ctx_, QString::fromLatin1(kPointTransferHistoryPage));
         })},
        {QStringLiteral("Point Transfer"),
         closingThen([this] { Features::open(ctx_, QString::fromLatin1(kPointTransferPage)); })},
        {QStringLiteral("Game History"),
         closingThen([this] { Features::open(ctx_, QString::fromLatin1(kRouletteGameHistory)); })},
        {QStringLiteral("Help"), closingThen([this] { openHelp(); })},
        {QStringLiteral("Log Out"), [&ctx] { Logout::run(ctx); }},
    };
    *menu = DashboardMenu::open(ctx_, std::move(entries));
    return *menu;
}

void DashboardScreen::openHelp() {
    DashboardHelpDialog::open(ctx_);
}

void DashboardScreen::openRoulette() {
    Features::open(ctx_, QString::fromLatin1(kRouletteWheel));
}

}  // namespace kavra
