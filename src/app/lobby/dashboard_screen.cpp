/*
 * Builds the lobby page and connects its parts: cards and menu entries come from the feature
 * registry, and taps go back out through Features, the navigator or the logout. The constructor
 * creates the widgets without placing them; resizeEvent does all the placing from the page's own
 * size. The profile refresh and the device check are left to timers, so they start after
 * construction.
 */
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
#include <algorithm>

namespace kavra {

DashboardScreen::DashboardScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      background_(new ImageWidget(QStringLiteral("assets/bg/home_bg.png"), this)) {
    setObjectName(QStringLiteral("DashboardScreen"));
    // Where captions go: under the cards, so that none lies over a card's picture or title.
    auto* captions = new QWidget(this);
    // resizeEvent finds this widget by its name, so the two strings must stay the same.
    captions->setObjectName(QStringLiteral("captionPlace"));
    captions->setAttribute(Qt::WA_TransparentForMouseEvents);
    appBar_ = new DashboardAppBar(
        ctx.states.get<ProfileViewModel>(), [this] { openMenu(); }, [this] { confirmLogOut(); },
        this);

    auto* arrows = new ArrowFocusGroup(this);
    for (const LobbyCard& game : Features::cards()) {
        // The action holds its own copy of the game, so it does not depend on the loop variable,
        // which is gone by the time of a tap.
        GameModel model{game.image, [this, game] {
                            ctx_.audio.playSpinMusic(QString::fromLatin1(kTapSound));
                            Features::openCard(ctx_, game);
                        }};
        // A card runs its action a moment after release, when the lobby may already have been
        // left; isUp lets it check first.
        auto* card = new DashboardGameCard(
            std::move(model), ctx.timers, [this] { return isUp(); }, this);
        card->setObjectName(game.image);
        KeyboardFocus::makeControl(card, game.title);
        arrows->add(card);
        cards_.push_back(card);
    }
    // The player comes to the lobby to pick a game.
    if (!cards_.empty()) KeyboardFocus::setInitialFocus(cards_.front());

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

    // For a 2000 x 1000 page a card is 540 x 550 and the gap 40. Three cards make a row of 3 * 540
    // + 2 * 40 = 1700, so they start at x = 150, 730 and 1310, with y = 90 + 150 = 240.
    const QSize card(s.wi(kCardWidth), s.hi(kCardHeight));
    const int gap = s.wi(kCardSpacing);
    const int count = static_cast<int>(cards_.size());
    const int rowWidth = count > 0 ? count * card.width() + (count - 1) * gap : 0;
    int x = (width() - rowWidth) / 2;
    const int y = s.hi(kAppBarHeight) + s.hi(kCardsGap);
    for (DashboardGameCard* c : cards_) {
        // This must come before size() is read below, since it sets the widget's size, which is
        // larger than the card. The widget is then centred on the card's place, while x advances
        // by the resting card width.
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
    // The request counts as handled whatever the player then answers in the popup.
    return true;
}

void DashboardScreen::confirmLogOut() {
    // The callback captures the context and not this screen, because the logout clears the stack
    // that the screen is on.
    AppContext& ctx = ctx_;
    ExitAppPopUp::open(ctx, [&ctx] { Logout::run(ctx); });
}

DashboardMenu* DashboardScreen::openMenu() {
    // The entries are built before the menu exists, so they share this holder, which is filled
    // once the menu is open. The QPointer turns null if the menu is deleted, and closing is then
    // skipped.
    auto menu = std::make_shared<QPointer<DashboardMenu>>();
    // Every entry but "Log Out" closes the menu first; the logout clears the whole stack.
    const auto closingThen = [this, menu](std::function<void()> next) {
        return [this, menu, next = std::move(next)] {
            if (*menu) ctx_.navigator.closeDialog(*menu);
            next();
        };
    };
    AppContext& ctx = ctx_;
    // The lobby's own entries, with the orders that the features' entries fall in between.
    std::vector<std::pair<int, DashboardMenu::Entry>> ordered = {
        {10, {QStringLiteral("Pay History"), closingThen([this] {
                  ctx_.navigator.pushNamed(QStringLiteral("/payHistory"));
              })}},
        {20, {QStringLiteral("Point History"), closingThen([this] {
                  Features::open(ctx_, QString::fromLatin1(kPointTransferHistoryPage));
              })}},
        {30, {QStringLiteral("Point Transfer"), closingThen([this] {
                  Features::open(ctx_, QString::fromLatin1(kPointTransferPage));
              })}},
        {50, {QStringLiteral("Help"), closingThen([this] { openHelp(); })}},
        {60, {QStringLiteral("Log Out"), [&ctx] { Logout::run(ctx); }}},
    };
    // A feature places its entry by number: an order of 40 falls between "Point Transfer" (30) and
    // "Help" (50).
    for (const LobbyMenuEntry& e : Features::menuEntries())
        ordered.push_back({e.order, {e.title, closingThen([this, target = e.target] {
                                         Features::open(ctx_, target);
                                     })}});
    // The sort is stable, so on equal orders the lobby's own entry comes first and features keep
    // their registration list's order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DashboardMenu::Entry> entries;
    for (auto& [order, entry] : ordered) entries.push_back(std::move(entry));
    *menu = DashboardMenu::open(ctx_, std::move(entries));
    return *menu;
}

void DashboardScreen::openHelp() {
    DashboardHelpDialog::open(ctx_);
}

}  // namespace kavra
