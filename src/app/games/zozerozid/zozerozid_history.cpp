/*
 * Shows the player's settled bets in a dialog that follows its own view model. The constructor
 * builds the badges and connects the signals, the first show starts the request, and each change
 * of the view model runs refresh(), which picks the loading, error, empty or table view from the
 * response's status. Retry makes the same request again, so its answer comes back by the same
 * path. The badges follow the shared profile instead, apart from the history request.
 */
#include "app/games/zozerozid/zozerozid_history.h"

#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kavra {

namespace {

// Centred unless the caller changes it, as look() does for the title.
TextStyle textStyle(const char* family, double size, int weight, QColor colour) {
    TextStyle s;
    s.family = QString::fromLatin1(family);
    s.size = size;
    s.weight = weight;
    s.color = colour;
    s.alignment = Qt::AlignCenter;
    return s;
}

// A small badge beside the title: one line of text in a rounded translucent box with a white
// border. The box paints itself: the text widget draws its own text and no style sheet.
class Badge final : public QWidget {
public:
    explicit Badge(const QString& text, QWidget* parent) : QWidget(parent) {
        TextStyle s = textStyle("Poppins", 12, 600, Qt::white);
        s.maxLines = 1;
        text_ = new TextWidget(text, s, this);
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(10, 4, 10, 4);
        box->addWidget(text_);
    }
    TextWidget* text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.setBrush(QColor(0, 0, 0, 115));
        // A one-pixel pen is drawn centred on the path, so the half-pixel inset keeps the border
        // inside the widget and on whole pixels: in a box 100 wide the left edge runs at 0.5 and
        // covers 0 to 1.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    TextWidget* text_;
};

// Colour and weight stay unset unless given, which sets the win number and a winning amount apart
// from plain cells.
games::HistoryCell cell(QString text, std::optional<QColor> colour = std::nullopt,
                        std::optional<int> weight = std::nullopt) {
    games::HistoryCell c;
    c.text = std::move(text);
    c.colour = colour;
    c.weight = weight;
    return c;
}

}  // namespace

// Static because the constructor passes the result to the base class, before this object's own
// members exist.
games::HistoryPanelLook ZozErozidGameHistory::look() {
    games::HistoryPanelLook l;
    l.frame.picture = QStringLiteral("assets/game_history.png");
    l.frame.fill = QColor(0x21, 0x10, 0x30);
    l.frame.radius = 16;
    // Wide enough at the top and the right that the close picture stands inside the frame's
    // rounded corner rather than on it.
    l.frame.margins = QMargins(20, 20, 24, 16);
    l.frame.title = textStyle("Aclonica", 18, 700, Qt::white);
    l.frame.title.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    l.frame.title.maxLines = 1;
    l.frame.closePicture = QStringLiteral("assets/zoz_erozid/cancel_button_fun.png");
    l.frame.closeSize = QSize(32, 32);
    l.states.spinnerColour = Qt::white;
    l.states.error = textStyle("Poppins", 14, 600, QColor(0xFF, 0x52, 0x52));
    l.states.retry = true;
    l.states.retryText = textStyle("Poppins", 14, 700, Qt::white);
    l.states.empty = textStyle("Poppins", 14, 600, Qt::white);
    l.table.header = textStyle("Poppins", 13, 700, Qt::white);
    l.table.body = textStyle("Poppins", 12, 400, Qt::white);
    l.table.rowLine = QColor(255, 255, 255, 50);
    l.table.alternateFill = QColor(255, 255, 255, 20);
    l.table.headerLine = QColor(255, 255, 255, 90);
    l.table.rowHeight = 32;
    return l;
}

// The base is built first, so it takes the timers from the parameter; ctx_ is not set yet at that
// point.
ZozErozidGameHistory::ZozErozidGameHistory(AppContext& ctx, QWidget* parent)
    : games::HistoryPanel(QString::fromLatin1(kTitle), look(), ctx.timers, parent),
      ctx_(ctx),
      viewModel_(std::make_unique<FunBetHistoryViewModel>(ctx)) {
    setObjectName(QStringLiteral("ZozErozidGameHistory"));
    const QSize window = ctx.navigator.stack().size();
    // Taken once from the navigator's stack and then fixed, with fractions cut off: a width of
    // 1366 gives 1024.5, so 1024.
    setFixedSize(static_cast<int>(window.width() * 0.75), static_cast<int>(window.height() * 0.85));

    // The game, the player and the balance at the right.
    auto* badges = new QWidget;
    auto* row = new QHBoxLayout(badges);
    row->setContentsMargins(0, 4, 0, 8);
    row->setSpacing(8);
    row->addWidget(new Badge(QStringLiteral("ZOZ EROZID"), badges));
    auto* player = new Badge(QString(), badges);
    auto* balance = new Badge(QString(), badges);
    player_ = player->text();
    balance_ = balance->text();
    row->addWidget(player);
    row->addWidget(balance);
    addAboveList(badges, Qt::AlignRight);
    // Reads the profile afresh on each call, so both badges always change together.
    const auto showPlayer = [this] {
        const auto& profile = ctx_.states.get<ProfileViewModel>();
        player_->setText(profile.userName());
        balance_->setText(QStringLiteral("Balance: ") + profile.walletText());
    };
    // Fills the badges at once, since the signal only tells of later changes.
    showPlayer();
    connect(&ctx.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this, showPlayer);

    connect(this, &HistoryPanel::closeRequested, this,
            [this] { ctx_.navigator.closeDialog(this); });
    connect(this, &HistoryPanel::retryRequested, this, [this] { viewModel_->funBetHistoryApi(); });
    // Connected before showEvent() can start the request, so that its first change is not missed.
    connect(viewModel_.get(), &FunBetHistoryViewModel::changed, this,
            &ZozErozidGameHistory::refresh);
    // Nothing has been asked for yet, but the dialog opens on the loading view rather than on a
    // blank one.
    showLoading();
}

// Defined here, where the view model's type is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
ZozErozidGameHistory::~ZozErozidGameHistory() = default;

void ZozErozidGameHistory::showEvent(QShowEvent* e) {
    games::HistoryPanel::showEvent(e);
    // A widget can be shown more than once; the flag keeps this automatic request to the first
    // time, and later ones come from Retry.
    if (started_) return;
    started_ = true;
    // After the first frame, as the dialog comes up.
    ctx_.timers.after(0, this, [this] { viewModel_->funBetHistoryApi(); });
}

// Builds the whole view again from the current response and keeps nothing from the view before.
void ZozErozidGameHistory::refresh() {
    const auto& r = viewModel_->response();
    switch (r.status) {
        case Status::LOADING:
            return showLoading();
        case Status::ERROR:
            return showError(r.message.value_or(QString()));
        case Status::COMPLETED:
            break;
    }
    // A completed answer without a body, without "data" or with an empty list all count as no
    // history.
    if (!r.data || !r.data->data || r.data->data->empty())
        return showEmpty(QString::fromLatin1(kEmpty));
    std::vector<games::HistoryColumn> columns{{QStringLiteral("NO."), 1},
                                              {QStringLiteral("Games No."), 3},
                                              {QStringLiteral("Card / Result"), 2},
                                              {QStringLiteral("Play"), 2},
                                              {QStringLiteral("Won"), 2}};
    std::vector<games::HistoryRow> rows;
    // Numbers the rows from 1 in the order of the answer; it is unrelated to the game number in
    // the next column.
    int n = 0;
    for (const FunBetHistoryData& d : *r.data->data) {
        // A missing number shows as "-", while a missing amount below shows as "0".
        const auto num = [](const std::optional<qint64>& v) {
            return v ? QString::number(*v) : QStringLiteral("-");
        };
        games::HistoryRow row;
        row.push_back(cell(QString::number(++n)));
        row.push_back(cell(num(d.gamesNo)));
        row.push_back(cell(num(d.winNumber), QColor(0xFF, 0xEB, 0x3B), 700));
        row.push_back(cell(d.amount.value_or(QStringLiteral("0"))));
        games::HistoryCell won = cell(d.winAmount.value_or(QStringLiteral("0")));
        // The cell shows the amount's text unchanged, and only the parsed value decides the
        // highlight: "150" turns green and bold, "0.00" stays plain.
        if (d.isWin()) {
            won.colour = QColor(0x4C, 0xAF, 0x50);
            won.weight = 700;
        }
        row.push_back(won);
        rows.push_back(std::move(row));
    }
    // Each row's cells were pushed in the order of the columns, so a new column needs its cell at
    // the same position.
    showTable(std::move(columns), std::move(rows));
}

// Asks the panel and not the view model, so it tells what is on display: three listed bets give
// "rows: 3".
QString ZozErozidGameHistory::contentState() const {
    switch (state()) {
        case State::Loading:
            return QStringLiteral("loading");
        case State::Error:
            return QStringLiteral("error: ") + stateText();
        case State::Empty:
            return QStringLiteral("empty");
        case State::Table:
            break;
    }
    return QStringLiteral("rows: %1").arg(table()->rows().size());
}

// Rows count from 0, and an index outside the table gives an empty list. The negative test comes
// first because the cast to size_t would turn -1 into a huge index.
QStringList ZozErozidGameHistory::rowCells(int row) const {
    const auto& rows = table()->rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    QStringList out;
    for (const auto& cell : rows[static_cast<size_t>(row)]) out << cell.text;
    return out;
}

}  // namespace kavra
