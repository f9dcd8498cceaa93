/*
 * Shows the player's roulette bets in a table under a bar of three badges. The first show event
 * asks the view model for the bets, and each changed() from it runs refresh(), which switches the
 * panel between loading, error, empty and table. The badges follow the shared profile separately,
 * so a balance change rewrites them without a new history request. The constructor must build the
 * badges before it calls refreshBadges(), which picks them by position.
 */
#include "app/games/roulette/roulette_game_history.h"

#include "app/games/roulette/roulette_gh_view_model.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/screen_metrics.h"
#include "ui/shown_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kavra {

namespace {
TextStyle bold(double size, QColor colour = Qt::white) {
    TextStyle s;
    s.size = size;
    s.color = colour;
    s.weight = 700;
    s.alignment = Qt::AlignCenter;
    return s;
}

QLabel* badge(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);  // the player's name comes from the server
    QFont f = l->font();
    f.setPixelSize(12);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(
        QStringLiteral("color:white;background:rgba(0,0,0,115);"
                       "border:1px solid rgba(255,255,255,160);border-radius:4px;"
                       "padding:3px 8px"));
    return l;
}
}  // namespace

// Static because the constructor calls it for the base class's argument, before this panel's own
// members exist.
games::HistoryPanelLook RouletteGameHistory::panelLook() {
    const ScreenMetrics& m = screenMetrics();
    games::HistoryPanelLook look;
    look.frame.picture = QStringLiteral("assets/game_history.png");
    look.frame.fill = QColor(0x1B, 0x10, 0x30);
    look.frame.radius = 16;
    look.frame.margins = QMargins(m.wi(0.04), m.hi(0.04), m.wi(0.04), m.hi(0.04));
    look.frame.title = bold(18);
    look.frame.title.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    look.frame.closePicture = QStringLiteral("assets/timer_36/cancel.png");
    look.frame.closeSize = QSize(32, 32);
    look.states.spinner = true;
    look.states.spinnerColour = Qt::white;
    look.states.error = bold(14, Qt::red);
    look.states.error.weight = 400;
    look.states.empty = bold(14);
    look.table.header = bold(14);
    look.table.body = bold(13);
    // The last number is opacity out of 255: 128 is about half here, 179 about 70% behind the
    // header and 20 about 8% on alternate rows.
    look.table.frameFill = QColor(0, 0, 0, 128);
    look.table.frameBorder = Qt::white;
    look.table.frameBorderWidth = 1.2;
    look.table.frameRadius = 8;
    look.table.headerFill = QColor(0, 0, 0, 179);
    look.table.headerLine = Qt::white;
    look.table.rowLine = QColor(255, 255, 255, 97);
    look.table.alternateFill = QColor(255, 255, 255, 20);
    return look;
}

RouletteGameHistory::RouletteGameHistory(AppContext& ctx, QWidget* parent)
    : HistoryPanel(QStringLiteral("ROULETTE GAME HISTORY"), panelLook(), ctx.timers, parent),
      ctx_(ctx),
      viewModel_(new RouletteGHViewModel(ctx, this)) {
    const ScreenMetrics& m = screenMetrics();
    // The panel never gets smaller than 480 x 320: where 75% of the width comes to 450 it is 480
    // wide, where it comes to 750 it stays 750.
    setFixedSize(std::max(480, m.wi(0.75)), std::max(320, m.hi(0.85)));
    // The bar of badges, right-aligned: the game, the player and the balance.
    badges_ = new QWidget;
    // The style below selects by this name, which keeps the bar's fill and border off the labels
    // inside it.
    badges_->setObjectName(QStringLiteral("badges"));
    badges_->setStyleSheet(QStringLiteral(
        "#badges{background:rgba(0,0,0,140);border:1px solid white;border-radius:8px}"));
    auto* row = new QHBoxLayout(badges_);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    for (int i = 0; i < 3; ++i) row->addWidget(badge(badges_));
    addAboveList(badges_, Qt::AlignRight);
    connect(this, &HistoryPanel::closeRequested, this, [this] {
        // From the lobby the panel lies in a box of its own, which is the dialog to close;
        // from the table it is the dialog itself.
        const QList<QWidget*> open = ctx_.navigator.dialogs();
        // Climbs from the panel through its parents and closes the first widget the navigator
        // lists as open; if none is listed, nothing closes.
        for (QWidget* w = this; w; w = w->parentWidget())
            if (open.contains(w)) return ctx_.navigator.closeDialog(w);
    });
    connect(viewModel_, &RouletteGHViewModel::changed, this, &RouletteGameHistory::refresh);
    connect(&ctx.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this,
            &RouletteGameHistory::refreshBadges);
    // The signals report only later changes, so both parts are filled once here; the view model
    // starts out loading, so refresh() shows that state first.
    refreshBadges();
    refresh();
}

RouletteGameHistory::~RouletteGameHistory() = default;

void RouletteGameHistory::showEvent(QShowEvent* e) {
    HistoryPanel::showEvent(e);
    // Qt sends a show event each time the panel is shown again, so the flag keeps later ones from
    // repeating the request.
    if (asked_) return;
    asked_ = true;
    viewModel_->rouletteGHApi();
}

QString RouletteGameHistory::badgesText() const {
    QStringList parts;
    for (auto* l : badges_->findChildren<QLabel*>()) parts << l->text();
    return parts.join(QStringLiteral(" | "));
}

void RouletteGameHistory::refreshBadges() {
    const ProfileViewModel& profile = ctx_.states.get<ProfileViewModel>();
    // Any other QLabel put inside the bar would be found here too and could shift these positions.
    const QList<QLabel*> labels = badges_->findChildren<QLabel*>();
    labels[0]->setText(QStringLiteral("FUN ROULETTE"));
    labels[1]->setText(shownText(profile.userName()));
    labels[2]->setText(QStringLiteral("Balance: ") + profile.wallet().text());
}

void RouletteGameHistory::refresh() {
    const auto& r = viewModel_->historyResponse();
    if (r.status == Status::LOADING) return showLoading();
    if (r.status == Status::ERROR) return showError(r.message.value_or(QString()));
    // Loading and error have returned by now; r.data is read without a test, so a completed
    // response must carry its model.
    const auto& data = r.data->data;
    if (!data || data->empty()) return showEmpty(QStringLiteral("No game history available"));
    std::vector<games::HistoryColumn> columns{{QStringLiteral("NO."), 1},
                                              {QStringLiteral("Games No."), 3},
                                              {QStringLiteral("Ball Position"), 2},
                                              {QStringLiteral("Play"), 2},
                                              {QStringLiteral("Won"), 2}};
    std::vector<games::HistoryRow> rows;
    for (size_t i = 0; i < data->size(); ++i) {
        const auto& d = (*data)[i];
        // Five cells for the five columns above, matched by position; a column added there needs
        // its cell here.
        games::HistoryRow row(5);
        row[0].text = QString::number(i + 1);
        row[1].text = textOf(d.gamesNo, QStringLiteral("-"));
        row[2].text = textOf(d.winNumber, QStringLiteral("-"));
        row[2].colour = QColor(Qt::yellow);
        row[3].text = textOf(d.amount, QStringLiteral("0"));
        row[4].text = textOf(d.winAmount, QStringLiteral("0"));
        // A win shows green; a text holding 0.00 is no win.
        if (d.winAmountValue() > 0) row[4].colour = QColor(Qt::green);
        rows.push_back(std::move(row));
    }
    showTable(std::move(columns), std::move(rows));
}

}  // namespace kavra
