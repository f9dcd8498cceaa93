#include "app/games/timer36/timer36_history_panel.h"

#include "app/games/timer36/timer36_history_view_model.h"
#include "app/games/timer36/timer36_screen_look.h"
#include "app/games/timer36/timer36_variant.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/screen_metrics.h"
#include "ui/shown_text.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kavra {

using games::HistoryCell;
using games::HistoryColumn;
using games::HistoryRow;

namespace {

using L = Timer36ScreenLook::History;
const QColor kRedAccent(0xFF, 0x52, 0x52);
const QColor kYellowAccent(0xFF, 0xFF, 0x00);
const QColor kGreenAccent(0x69, 0xF0, 0xAE);
constexpr double kDialogRadius = 5;

// The owner alone decides the branch everywhere below: whatever is not Zevar36 gets the Divi look,
// texts and request timing.
bool isZevar(const Timer36Variant& v) {
    return v.owner == TimerOwner::Zevar36;
}

// Until the metrics have a width, a 1920 x 1080 screen stands in, so sizes taken as shares of the
// screen do not collapse to zero.
QSizeF screenSize() {
    const ScreenMetrics& m = screenMetrics();
    return m.width > 0 ? QSizeF(m.width, m.height) : QSizeF(1920, 1080);
}

// A member shown as text: a string as it is, any other value in its JSON form.
std::optional<QString> shown(const std::optional<Json>& value) {
    // Absent and JSON null both give nothing, which lets the callers' value_or put in "-" or "0".
    if (!value || value->is_null()) return std::nullopt;
    // Taken out of the JSON directly, because a dump would put quotes around it: "150" is shown as
    // 150.
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    return json::dumpCompact(*value);
}

games::HistoryPanelLook lookOf(const Timer36Variant& v, QSizeF screen) {
    const double W = screen.width(), H = screen.height();
    games::HistoryPanelLook look;
    games::HistoryFrameLook& f = look.frame;
    games::HistoryStateLook& s = look.states;
    games::HistoryTableLook& t = look.table;
    f.closePicture = QStringLiteral("assets/timer_36/cancel.png");
    f.closeSize = QSize(32, 32);
    s.retry = true;
    s.retryText.size = 14;
    s.retryText.weight = 700;
    if (!isZevar(v)) {
        f.picture = QStringLiteral("assets/game_history.png");
        f.radius = 16;
        f.margins = QMargins(int(W * L::diviMarginW), int(H * L::diviMarginH),
                             int(W * L::diviMarginW), int(H * L::diviMarginH));
        f.title.size = 18;
        f.title.weight = 700;
        f.title.family = QStringLiteral("Aclonica");
        s.spinner = true;
        s.spinnerColour = Qt::white;
        s.error.size = 14;
        s.error.family = QStringLiteral("Poppins");
        s.error.color = kRedAccent;
        s.empty.size = 14;
        s.empty.weight = 700;
        s.empty.family = QStringLiteral("Poppins");
        t.header.size = 14;
        t.header.weight = 700;
        t.body.size = 14;
        t.frameFill = QColor(0, 0, 0, 128);
        t.frameBorder = Qt::white;
        t.frameBorderWidth = 1.2;
        t.frameRadius = 8;
        t.headerFill = QColor(0, 0, 0, 179);
        t.headerLine = Qt::white;
        t.rowLine = QColor(255, 255, 255, 97);
        t.alternateFill = QColor(255, 255, 255, 20);
    } else {
        f.fill = Qt::white;
        f.titleBarHeight = H * L::zevarTitleBarH;
        f.titleBarFill = QColor::fromRgba(0xFFABC4E0);
        f.titleBarLine = Qt::gray;
        f.title.size = 18;
        f.title.weight = 700;
        f.title.color = QColor::fromRgba(0xFF58206F);
        s.spinner = false;
        s.error.size = 16;
        s.error.weight = 600;
        s.error.color = Qt::gray;
        s.empty = s.error;
        s.retryText.color = Qt::white;
        t.header.family = QStringLiteral("lora_bold");
        t.header.weight = 700;
        t.header.size = 12;
        t.header.color = Qt::black;
        t.body.family = QStringLiteral("roboto");
        t.body.weight = 400;
        t.body.size = 12;
        t.body.color = Qt::black;
        t.cellBorder = Qt::gray;
        t.cellBorderWidth = 0.5;
        t.cellMargin = 3;
        t.rowHeight = H * L::zevarRowH;
        t.headerLineWidth = 0;
    }
    return look;
}

}  // namespace

// A text in a box with a fill, a border and rounded corners (or a box around other badges).
struct BadgeLook {
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    double radius = 0;
};

class Timer36Badge final : public QWidget {
public:
    explicit Timer36Badge(BadgeLook look, TextStyle style = {}) : look_(look), style_(style) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setText(const QString& text) {
        QString shown = shownText(text);
        if (shown == text_) return;
        text_ = std::move(shown);
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override {
        if (layout()) return layout()->sizeHint();
        const QFontMetrics fm(style_.font());
        return {fm.horizontalAdvance(text_) + 20, fm.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in from each edge keeps the one-pixel border inside the widget: at width
        // 100 the line is centred on 0.5 and 99.5 and covers 0 to 100.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A fully transparent border means no pen at all, so the default look draws nothing
        // visible.
        p.setPen(look_.border.alpha() ? QPen(look_.border, 1) : Qt::NoPen);
        p.setBrush(look_.fill);
        p.drawRoundedRect(box, look_.radius, look_.radius);
        if (text_.isEmpty()) return;
        p.setFont(style_.font());
        p.setPen(style_.color);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    BadgeLook look_;
    TextStyle style_;
    QString text_;
};

namespace timer36 {

// The titles fix the column order that historyRows has to follow cell by cell. For Zevar 36 the
// last member is a share of the screen width: on 1920 the first column gets 115.2 and the other
// four 307.2 each, 70 percent of the width together. For Divi 36 it stays 0 and the shares 1, 3,
// 2, 2, 2 differ instead; they need one entry per title.
std::vector<HistoryColumn> historyColumns(const Timer36Variant& v, QSizeF screen) {
    const QStringList titles{QStringLiteral("NO."), QStringLiteral("Hand ID"),
                             QStringLiteral("Ball Position"), QStringLiteral("Play"),
                             QStringLiteral("Won")};
    std::vector<HistoryColumn> out;
    if (isZevar(v)) {
        const double W = screen.width();
        for (int i = 0; i < titles.size(); ++i)
            out.push_back({titles[i], 1, W * (i ? 0.16 : 0.06)});
    } else {
        const double shares[] = {1, 3, 2, 2, 2};
        for (int i = 0; i < titles.size(); ++i) out.push_back({titles[i], shares[i], 0});
    }
    return out;
}

// Makes one row per record, in the order received. A missing list gives no rows, just like an
// empty one, so refresh shows the same empty notice for both.
std::vector<HistoryRow> historyRows(const Timer36Variant& v, const Timer36GHModel& record) {
    std::vector<HistoryRow> rows;
    if (!record.data) return rows;
    const bool zevar = isZevar(v);
    int n = 0;
    for (const Timer36GHModel::Data& d : *record.data) {
        HistoryRow row;
        // A running number from 1 made here, not a value of the record.
        row.push_back({QString::number(++n)});
        row.push_back({shown(d.gamesNo).value_or(QStringLiteral("-"))});
        // The test is for presence, not for a non-zero value, so a win number of 0 is shown as
        // "0". Only a missing one turns into a blank or a dash.
        HistoryCell ball{d.winNumber ? QString::number(*d.winNumber)
                                     : (zevar ? QString() : QStringLiteral("-"))};
        HistoryCell won{shown(d.winAmount).value_or(QStringLiteral("0"))};
        if (!zevar) {
            ball.colour = kYellowAccent;
            ball.weight = 700;
            // Compares the numeric reading while the cell keeps the text as sent: "25.5" is
            // highlighted, "0.00" and unreadable text stay plain.
            if (d.winAmountValue() > 0) {
                won.colour = kGreenAccent;
                won.weight = 700;
            }
        }
        row.push_back(ball);
        row.push_back({shown(d.amount).value_or(QStringLiteral("0"))});
        row.push_back(won);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace timer36

Timer36History::Timer36History(const Timer36Variant& variant, AppContext& ctx, QWidget* parent)
    : QWidget(parent), variant_(variant), ctx_(ctx) {
    setObjectName(QStringLiteral("Timer36History"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QSizeF screen = screenSize();
    const double W = screen.width(), H = screen.height();
    if (isZevar(variant_))
        history_ = std::make_unique<Zevar36GHViewModel>(ctx_);
    else
        history_ = std::make_unique<Divi36GHViewModel>(ctx_);

    panel_ = new games::HistoryPanel(variant_.look.historyTitle, lookOf(variant_, screen),
                                     ctx_.timers, this);
    panel_->addAboveList(playerBox(), isZevar(variant_) ? Qt::Alignment{} : Qt::AlignRight);
    resize(QSizeF(isZevar(variant_) ? W : W * L::diviW, H * L::dialogH).toSize());
    panel_->setGeometry(rect());

    connect(panel_, &games::HistoryPanel::closeRequested, this,
            [this] { ctx_.navigator.closeDialog(this); });
    connect(panel_, &games::HistoryPanel::retryRequested, this,
            [this] { history_->timer36GHApi(); });
    connect(history_.get(), &Timer36GHViewModel::changed, this, &Timer36History::refresh);
    connect(&ctx_.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this,
            &Timer36History::refreshBadges);
    refresh();
    refreshBadges();
    if (isZevar(variant_)) {
        asked_ = true;
        history_->timer36GHApi();
    }
}

Timer36History::~Timer36History() = default;

Timer36History* Timer36History::open(const Timer36Variant& variant, AppContext& ctx) {
    auto* panel = new Timer36History(variant, ctx);
    DialogOptions options;
    options.dismissible = true;
    ctx.navigator.openDialog(panel, options);
    return panel;
}

void Timer36History::showEvent(QShowEvent*) {
    if (asked_) return;
    asked_ = true;
    // After the first frame has been shown; the panel owns the delay, so it goes with it.
    ctx_.timers.after(0, this, [this] { history_->timer36GHApi(); });
}

void Timer36History::paintEvent(QPaintEvent*) {
    // The Divi 36 panel's rounded picture frame fills the dialog itself: white under it would
    // show at its rounded corners.
    if (panel_->property("cornerRadius").toDouble() > 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
    p.fillPath(box, Qt::white);
}

// Builds the frame with three empty badges. Adding them to the row makes the box their parent, so
// badges_ holds plain pointers that do not own them. Their order matters, because refreshBadges
// fills them by position.
QWidget* Timer36History::playerBox() {
    const bool zevar = isZevar(variant_);
    auto* box =
        new Timer36Badge(zevar ? BadgeLook{} : BadgeLook{QColor(0, 0, 0, 140), Qt::white, 8});
    box->setObjectName(QStringLiteral("playerBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        TextStyle style;
        if (zevar) {
            style.family = QStringLiteral("roboto_light");
            style.size = 12;
            style.weight = 900;
            style.color = Qt::black;
        } else {
            style.size = 13;
            style.weight = 600;
        }
        auto* badge = new Timer36Badge(zevar ? BadgeLook{Qt::transparent, Qt::gray, 0}
                                             : BadgeLook{QColor(0, 0, 0, 140), Qt::white, 4},
                                       style);
        badges_.push_back(badge);
        row->addWidget(badge);
    }
    return box;
}

QStringList Timer36History::badges() const {
    QStringList out;
    for (Timer36Badge* b : badges_) out << b->text();
    return out;
}

// The texts stand in badge order: timer, user name, balance. There has to be one for each badge
// made in playerBox, as the loop runs over the badges and indexes the texts.
void Timer36History::refreshBadges() {
    const ProfileViewModel& profile = ctx_.states.get<ProfileViewModel>();
    const QString balance = isZevar(variant_) ? json::dumpCompact(profile.wallet().toJson())
                                              : QStringLiteral("Balance: ") + profile.walletText();
    const QStringList texts{variant_.look.timerBadge, profile.userName(), balance};
    for (size_t i = 0; i < badges_.size(); ++i) badges_[i]->setText(texts[static_cast<int>(i)]);
}

// Runs once from the constructor and then on each change of the history model. Loading and error
// return early, so the code after the switch deals with a completed answer only.
void Timer36History::refresh() {
    const ApiResponse<Timer36GHModel>& r = history_->response();
    switch (r.status) {
        case Status::LOADING:
            panel_->showLoading();
            return;
        case Status::ERROR:
            // An error without a message is shown with an empty text.
            panel_->showError(r.message.value_or(QString()));
            return;
        case Status::COMPLETED:
            break;
    }
    std::vector<HistoryRow> rows = timer36::historyRows(variant_, *r.data);
    if (rows.empty()) {
        panel_->showEmpty(isZevar(variant_) ? QStringLiteral("No data available")
                                            : QStringLiteral("No game history available"));
        return;
    }
    // The columns are worked out anew from the current screen size on each refresh, whereas the
    // look and the dialog's size were fixed in the constructor.
    panel_->showTable(timer36::historyColumns(variant_, screenSize()), std::move(rows));
}

}  // namespace kavra
