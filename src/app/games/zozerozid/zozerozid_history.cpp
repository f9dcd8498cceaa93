#include "app/games/zozerozid/zozerozid_history.h"

#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/box_button.h"
#include "ui/image_widget.h"
#include "ui/text_widget.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace kavra {

namespace {

struct Column {
    const char* title;
    int share;
};
constexpr Column kColumns[] = {
    {"NO.", 1}, {"Games No.", 3}, {"Card / Result", 2}, {"Play", 2}, {"Won", 2}};

QFont fontOf(const char* family, double px, int weight) {
    TextStyle s;
    s.family = QString::fromLatin1(family);
    s.size = px;
    s.weight = weight;
    return s.font();
}

}  // namespace

ZozErozidGameHistory::ZozErozidGameHistory(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), viewModel_(std::make_unique<FunBetHistoryViewModel>(ctx)) {
    setObjectName(QStringLiteral("ZozErozidGameHistory"));
    const QSize window = ctx.navigator.stack().size();
    setFixedSize(static_cast<int>(window.width() * 0.75), static_cast<int>(window.height() * 0.85));
    close_ = new ImageButton(
        QStringLiteral("assets/zoz_erozid/cancel_button_fun.png"),
        [this] { ctx_.navigator.closeDialog(this); }, this);
    close_->setGeometry(width() - 32 - 16, 12, 32, 32);
    TextStyle r;
    r.size = 14;
    r.weight = 700;
    r.alignment = Qt::AlignCenter;
    BoxButton::Look look;
    look.fill = QColor(0xE6, 0x51, 0x00);
    retry_ = new BoxButton(
        QStringLiteral("Retry"), r, look, [this] { viewModel_->funBetHistoryApi(); }, this);
    retry_->setGeometry(width() / 2 - 60, height() / 2 + 20, 120, 40);
    retry_->hide();
    connect(viewModel_.get(), &FunBetHistoryViewModel::changed, this,
            &ZozErozidGameHistory::refresh);
    connect(&ctx.states.get<ProfileViewModel>(), &ProfileViewModel::changed, this,
            qOverload<>(&QWidget::update));
}

ZozErozidGameHistory::~ZozErozidGameHistory() = default;

void ZozErozidGameHistory::showEvent(QShowEvent*) {
    if (started_) return;
    started_ = true;
    // After the first frame, as the dialog comes up.
    QTimer::singleShot(0, this, [this] { viewModel_->funBetHistoryApi(); });
}

QWidget* ZozErozidGameHistory::retryButton() const {
    return retry_;
}

void ZozErozidGameHistory::refresh() {
    retry_->setVisible(viewModel_->response().status == Status::ERROR);
    update();
}

QString ZozErozidGameHistory::contentState() const {
    const auto& r = viewModel_->response();
    switch (r.status) {
        case Status::LOADING:
            return QStringLiteral("loading");
        case Status::ERROR:
            return QStringLiteral("error: ") + r.message.value_or(QString());
        case Status::COMPLETED:
            break;
    }
    if (!r.data || !r.data->data || r.data->data->empty()) return QStringLiteral("empty");
    return QStringLiteral("rows: %1").arg(r.data->data->size());
}

QStringList ZozErozidGameHistory::rowCells(int row) const {
    const auto& r = viewModel_->response();
    if (!r.data || !r.data->data || row < 0 || row >= static_cast<int>(r.data->data->size()))
        return {};
    const FunBetHistoryData& d = (*r.data->data)[static_cast<size_t>(row)];
    const auto num = [](const std::optional<qint64>& v) {
        return v ? QString::number(*v) : QStringLiteral("-");
    };
    return {QString::number(row + 1), num(d.gamesNo), num(d.winNumber),
            d.amount.value_or(QStringLiteral("0")), d.winAmount.value_or(QStringLiteral("0"))};
}

void ZozErozidGameHistory::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                     QPainter::TextAntialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 16, 16);
    p.setClipPath(clip);
    const QPixmap bg = loadAssetPixmap(QStringLiteral("assets/game_history.png"));
    if (bg.isNull())
        p.fillRect(rect(), QColor(0x21, 0x10, 0x30));
    else
        p.drawPixmap(rect(), bg);

    // Header: the title, cut with an ellipsis when too long.
    const QFont title = fontOf("Aclonica", 18, 700);
    p.setFont(title);
    p.setPen(Qt::white);
    const QRectF titleBox(20, 12, width() - 80, 32);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(title).elidedText(QString::fromLatin1(kTitle), Qt::ElideRight,
                                              static_cast<int>(titleBox.width())));
    // Badges at the right: the game, the player and the balance.
    const auto& profile = ctx_.states.get<ProfileViewModel>();
    const QStringList badges{QStringLiteral("ZOZ EROZID"), profile.userName(),
                             QStringLiteral("Balance: ") + profile.walletText()};
    const QFont badgeFont = fontOf("Poppins", 12, 600);
    p.setFont(badgeFont);
    double right = width() - 20;
    for (auto it = badges.rbegin(); it != badges.rend(); ++it) {
        const double w = QFontMetricsF(badgeFont).horizontalAdvance(*it) + 20;
        const QRectF b(right - w, 54, w, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(b, 13, 13);
        p.setPen(Qt::white);
        p.drawText(b, Qt::AlignCenter, *it);
        right -= w + 8;
    }

    const QRectF content(20, 92, width() - 40, height() - 112);
    const auto& r = viewModel_->response();
    switch (r.status) {
        case Status::LOADING: {
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            const QPointF c = content.center();
            p.drawArc(QRectF(c.x() - 18, c.y() - 18, 36, 36), 90 * 16, -270 * 16);
            return;
        }
        case Status::ERROR:
            p.setFont(fontOf("Poppins", 14, 600));
            p.setPen(QColor(0xFF, 0x52, 0x52));
            p.drawText(QRectF(content.left(), content.center().y() - 40, content.width(), 40),
                       Qt::AlignCenter | Qt::TextWordWrap, r.message.value_or(QString()));
            return;
        case Status::COMPLETED:
            break;
    }
    if (!r.data || !r.data->data || r.data->data->empty()) {
        p.setFont(fontOf("Poppins", 14, 600));
        p.setPen(Qt::white);
        p.drawText(content, Qt::AlignCenter, QString::fromLatin1(kEmpty));
        return;
    }
    paintTable(p, content);
}

void ZozErozidGameHistory::paintTable(QPainter& p, const QRectF& area) {
    const auto& rows = *viewModel_->response().data->data;
    int shares = 0;
    for (const Column& c : kColumns) shares += c.share;
    const double rowH = 32;
    const auto cellBox = [&](int col, double y) {
        double x = area.left();
        for (int i = 0; i < col; ++i) x += area.width() * kColumns[i].share / shares;
        return QRectF(x, y, area.width() * kColumns[col].share / shares, rowH);
    };
    p.setFont(fontOf("Poppins", 13, 700));
    p.setPen(Qt::white);
    for (int c = 0; c < 5; ++c)
        p.drawText(cellBox(c, area.top()), Qt::AlignCenter, QString::fromLatin1(kColumns[c].title));
    double y = area.top() + rowH;
    for (int i = 0; i < static_cast<int>(rows.size()) && y + rowH <= area.bottom(); ++i) {
        if (i % 2 == 0)
            p.fillRect(QRectF(area.left(), y, area.width(), rowH), QColor(255, 255, 255, 20));
        p.setPen(QPen(QColor(255, 255, 255, 50), 0.5));
        p.drawLine(QPointF(area.left(), y + rowH), QPointF(area.right(), y + rowH));
        const QStringList cells = rowCells(i);
        for (int c = 0; c < 5; ++c) {
            QFont f = fontOf("Poppins", 12, 400);
            QColor colour = Qt::white;
            if (c == 2) {
                f.setBold(true);
                colour = QColor(0xFF, 0xEB, 0x3B);
            } else if (c == 4 && rows[static_cast<size_t>(i)].isWin()) {
                f.setBold(true);
                colour = QColor(0x4C, 0xAF, 0x50);
            }
            p.setFont(f);
            p.setPen(colour);
            p.drawText(cellBox(c, y), Qt::AlignCenter, cells.value(c));
        }
        y += rowH;
    }
}

}  // namespace kavra
