#include "app/games/roulette/roulette_game_history.h"

#include "app/games/roulette/roulette_gh_view_model.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/image_widget.h"
#include "ui/screen_metrics.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace kavra {

namespace {
QLabel* cell(const QString& text, int px, QColor colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color:%1;background:transparent").arg(colour.name()));
    return l;
}
}  // namespace

RouletteGameHistory::RouletteGameHistory(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), viewModel_(new RouletteGHViewModel(ctx, this)) {
    const ScreenMetrics& m = screenMetrics();
    setFixedSize(std::max(480, m.wi(0.75)), std::max(320, m.hi(0.85)));
    title_ = cell(QStringLiteral("ROULETTE GAME HISTORY"), 18, Qt::white, this);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    close_ = new ImageButton(
        QStringLiteral("assets/timer_36/cancel.png"), [this] { ctx_.navigator.closeDialog(this); },
        this);
    badges_ = cell(QString(), 12, Qt::white, this);
    badges_->setTextFormat(Qt::RichText);
    badges_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    message_ = cell(QString(), 14, Qt::white, this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral(
        "QScrollArea{background:rgba(0,0,0,128);border:1.2px solid white;border-radius:8px}"));
    scroll_->viewport()->setAutoFillBackground(false);
    connect(viewModel_, &RouletteGHViewModel::changed, this, &RouletteGameHistory::refresh);
    connect(&ctx.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this,
            &RouletteGameHistory::refresh);
    refresh();
}

RouletteGameHistory::~RouletteGameHistory() = default;

void RouletteGameHistory::showEvent(QShowEvent*) {
    if (asked_) return;
    asked_ = true;
    viewModel_->rouletteGHApi();
}

void RouletteGameHistory::resizeEvent(QResizeEvent*) {
    const int mx = int(width() * 0.04 / 0.75), my = int(height() * 0.04 / 0.85);
    title_->setGeometry(mx, my, width() - 2 * mx - 40, 36);
    close_->setGeometry(width() - mx - 32, my + 2, 32, 32);
    badges_->setGeometry(mx, my + 44, width() - 2 * mx, 32);
    const QRect body(mx, my + 86, width() - 2 * mx, height() - my * 2 - 86);
    message_->setGeometry(body);
    scroll_->setGeometry(body);
}

void RouletteGameHistory::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 16, 16);
    p.setClipPath(clip);
    const QPixmap bg = loadAssetPixmap(QStringLiteral("assets/game_history.png"));
    if (bg.isNull())
        p.fillRect(rect(), QColor(0x1B, 0x10, 0x30));
    else
        p.drawPixmap(rect(), bg);
}

QString RouletteGameHistory::bodyText() const {
    return message_->isHidden() ? QString() : message_->text();
}

QStringList RouletteGameHistory::shownRows() const {
    return rows_;
}

QColor RouletteGameHistory::wonColour(int row) const {
    return wonColours_.value(row);
}

void RouletteGameHistory::refresh() {
    const ProfileViewModel& profile = ctx_.states.get<ProfileViewModel>();
    const auto badge = [](const QString& t) {
        return QStringLiteral(
                   "<span style='background:rgba(0,0,0,115);border:1px solid white;"
                   "font-size:12px;font-weight:700;color:white'>&nbsp;%1&nbsp;</span>")
            .arg(t.toHtmlEscaped());
    };
    badges_->setText(badge(QStringLiteral("FUN ROULETTE")) + QStringLiteral("&nbsp;&nbsp;") +
                     badge(profile.userName()) + QStringLiteral("&nbsp;&nbsp;") +
                     badge(QStringLiteral("Balance: ") + profile.wallet().text()));

    rows_.clear();
    wonColours_.clear();
    const auto& r = viewModel_->historyResponse();
    const auto showMessage = [&](const QString& text, QColor colour) {
        message_->setText(text);
        message_->setStyleSheet(
            QStringLiteral("color:%1;background:transparent").arg(colour.name()));
        message_->show();
        scroll_->hide();
    };
    if (r.status == Status::LOADING) return showMessage(QStringLiteral("Loading..."), Qt::white);
    if (r.status == Status::ERROR) return showMessage(r.message.value_or(QString()), Qt::red);
    const auto& data = r.data->data;
    if (!data || data->empty())
        return showMessage(QStringLiteral("No game history available"), Qt::white);
    message_->hide();
    scroll_->show();
    table_ = new QWidget;
    auto* grid = new QGridLayout(table_);
    grid->setSpacing(0);
    const QStringList headers{"NO.", "Games No.", "Ball Position", "Play", "Won"};
    const int stretch[] = {1, 3, 2, 2, 2};
    for (int c = 0; c < headers.size(); ++c) {
        QLabel* h = cell(headers[c], 14, Qt::white, table_);
        h->setStyleSheet(
            QStringLiteral("color:white;background:rgba(0,0,0,179);"
                           "border-bottom:1px solid white;padding:8px"));
        grid->addWidget(h, 0, c);
        grid->setColumnStretch(c, stretch[c]);
    }
    for (size_t i = 0; i < data->size(); ++i) {
        const auto& d = (*data)[i];
        const double won = d.winAmountValue();
        const QColor wonColour = won > 0 ? QColor(Qt::green) : QColor(Qt::white);
        const QStringList texts{QString::number(i + 1), textOf(d.gamesNo, QStringLiteral("-")),
                                textOf(d.winNumber, QStringLiteral("-")),
                                textOf(d.amount, QStringLiteral("0")),
                                textOf(d.winAmount, QStringLiteral("0"))};
        const QList<QColor> colours{Qt::white, Qt::white, Qt::yellow, Qt::white, wonColour};
        const QString background =
            i % 2 == 0 ? QStringLiteral("rgba(255,255,255,20)") : QStringLiteral("transparent");
        for (int c = 0; c < texts.size(); ++c) {
            QLabel* l = cell(texts[c], 13, colours[c], table_);
            l->setStyleSheet(QStringLiteral("color:%1;background:%2;padding:6px;"
                                            "border-bottom:1px solid rgba(255,255,255,97)")
                                 .arg(colours[c].name(), background));
            grid->addWidget(l, int(i) + 1, c);
        }
        rows_ << texts.join(QStringLiteral(" | "));
        wonColours_ << wonColour;
    }
    grid->setRowStretch(int(data->size()) + 1, 1);
    scroll_->setWidget(table_);
}

}  // namespace kavra
