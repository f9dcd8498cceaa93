/*
 * Shows a game's history as a framed panel whose list area switches between four pages built once
 * in the constructor. The show methods record the state, fill the page's text or table and bring
 * that page to the front. Table data passes through setContent(), which fixes the table's height
 * from its row count so that the scroll area can scroll it; painting then places every cell
 * through cellRect(). The spinner ties its timer to its own show and hide events. Close and retry
 * presses only leave as signals, so the panel's owner decides what follows.
 */
#include "app/games/common/history_panel.h"

#include "ui/anim/animation_scale.h"
#include "ui/box_button.h"
#include "ui/image_widget.h"
#include "ui/shown_text.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace kavra::games {

namespace {

constexpr int kSpinnerFrameMs = 50;
constexpr int kSpinnerSteps = 24;  // one turn in 1.2 s

// Validity is tested as well as alpha, because a default-made QColor is invalid yet reports full
// alpha.
bool visible(const QColor& c) {
    return c.isValid() && c.alpha() > 0;
}

}  // namespace

// --- table -------------------------------------------------------------------------------------

HistoryTable::HistoryTable(HistoryTableLook look, QWidget* parent)
    : QWidget(parent), look_(std::move(look)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The new rows must be in place before the height is fixed, since sizeHint() counts them.
void HistoryTable::setContent(std::vector<HistoryColumn> columns, std::vector<HistoryRow> rows) {
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    updateGeometry();
    setFixedHeight(sizeHint().height());
    update();
}

double HistoryTable::rowHeight() const {
    if (look_.rowHeight > 0) return look_.rowHeight;
    const double text = std::max(look_.header.size, look_.body.size);
    // Without a set height, the larger of the two text sizes decides, so header and body rows are
    // equally high: size 14 with a margin of 2 gives 33.6 + 4, rounded up to 38.
    return std::ceil(text * 2.4 + 2 * look_.cellMargin);
}

QSize HistoryTable::sizeHint() const {
    double fixed = 0;
    for (const HistoryColumn& c : columns_) fixed += c.fixedWidth;
    // The extra row is the header: 10 rows of 38 with a line of 1 need 11 * 38 + 1 = 419. Columns
    // that take a share add nothing to the width hint.
    const double h = rowHeight() * static_cast<double>(rows_.size() + 1) + look_.headerLineWidth;
    return {static_cast<int>(std::ceil(std::max(fixed, 100.0))), static_cast<int>(std::ceil(h))};
}

// Fixed columns take their width first and the others divide the rest: at a width of 400, one
// fixed column of 100 and shares of 1 and 2 give 100, 100 and 200. A negative share counts as
// zero, and fixed columns wider than the table leave the others no width.
std::vector<double> HistoryTable::columnWidths() const {
    double fixed = 0, shares = 0;
    for (const HistoryColumn& c : columns_) {
        if (c.fixedWidth > 0)
            fixed += c.fixedWidth;
        else
            shares += std::max(0.0, c.share);
    }
    const double rest = std::max(0.0, width() - fixed);
    std::vector<double> out;
    out.reserve(columns_.size());
    for (const HistoryColumn& c : columns_)
        out.push_back(c.fixedWidth > 0 ? c.fixedWidth
                                       : (shares > 0 ? rest * std::max(0.0, c.share) / shares : 0));
    return out;
}

// A column out of range gives an empty rectangle; the row is not checked. With rows of 38 and a
// header line of 1, body row 2 starts at 38 + 1 + 76 = 115.
QRectF HistoryTable::cellRect(int row, int column) const {
    const std::vector<double> widths = columnWidths();
    if (column < 0 || column >= static_cast<int>(widths.size())) return {};
    const double x = std::accumulate(widths.begin(), widths.begin() + column, 0.0);
    const double rh = rowHeight();
    // Body rows start below the header and its line.
    const double y = row < 0 ? 0 : rh + look_.headerLineWidth + rh * row;
    return QRectF(x, y, widths[static_cast<size_t>(column)], rh);
}

void HistoryTable::paintCell(QPainter& p, const QRectF& box, const HistoryCell& cell,
                             const TextStyle& base) {
    QRectF inner = box;
    if (visible(look_.cellBorder)) {
        // The margin applies only to a cell with a visible border; otherwise the text has the
        // whole box.
        inner =
            box.adjusted(look_.cellMargin, look_.cellMargin, -look_.cellMargin, -look_.cellMargin);
        p.setPen(QPen(look_.cellBorder, look_.cellBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner);
    }
    // A copy, so that one cell's own weight does not carry over to the next.
    TextStyle style = base;
    if (cell.weight) style.weight = *cell.weight;
    p.setFont(style.font());
    p.setPen(cell.colour.value_or(style.color));
    const QRectF text = inner.adjusted(4, 0, -4, 0);
    const QString shown =
        QFontMetricsF(p.font()).elidedText(shownText(cell.text), Qt::ElideRight, text.width());
    // Only the horizontal part of the cell's alignment counts; the text is centred vertically
    // whatever the cell asks for.
    p.drawText(text, (cell.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
}

void HistoryTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a border of width 1 on whole pixels: at a width of 100 the path
    // runs from 0.5 to 99.5 and its stroke covers 0 to 100.
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(all, look_.frameRadius, look_.frameRadius);
    if (visible(look_.frameFill)) p.fillPath(frame, look_.frameFill);
    // The clip keeps fills and lines inside the rounded corners. It is lifted before the border is
    // drawn, or the outer half of that stroke would be cut off.
    p.save();
    p.setClipPath(frame);

    const double rh = rowHeight();
    if (visible(look_.headerFill)) p.fillRect(QRectF(0, 0, width(), rh), look_.headerFill);
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        // Colour and weight stay unset, so the title takes the header style.
        HistoryCell cell{columns_[static_cast<size_t>(c)].title, {}, {}, Qt::AlignCenter};
        paintCell(p, cellRect(-1, c), cell, look_.header);
    }
    if (visible(look_.headerLine))
        p.fillRect(QRectF(0, rh, width(), look_.headerLineWidth), look_.headerLine);

    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const QRectF band(0, cellRect(r, 0).top(), width(), rh);
        if (r % 2 == 0 && visible(look_.alternateFill)) p.fillRect(band, look_.alternateFill);
        // The line lies at the top of a row, and the first row goes without because the header's
        // own line is there.
        if (r > 0 && visible(look_.rowLine)) {
            p.setPen(QPen(look_.rowLine, 1));
            p.drawLine(QPointF(0, band.top()), QPointF(width(), band.top()));
        }
        const HistoryRow& row = rows_[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            // A row with fewer cells than there are columns leaves the remaining columns blank;
            // cells beyond the last column are not painted.
            if (c >= static_cast<int>(row.size())) break;
            paintCell(p, cellRect(r, c), row[static_cast<size_t>(c)], look_.body);
        }
    }
    p.restore();
    if (visible(look_.frameBorder)) {
        p.setPen(QPen(look_.frameBorder, look_.frameBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frame);
    }
}

// --- spinner -----------------------------------------------------------------------------------

HistorySpinner::HistorySpinner(QColor colour, Timers& timers, QWidget* parent)
    : QWidget(parent), colour_(std::move(colour)), timers_(timers) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

// A running timer is kept: a second one would turn the arc faster, and its id would replace the
// first, which hideEvent() could then no longer cancel.
void HistorySpinner::showEvent(QShowEvent*) {
    // With animations off (tests) the arc stands still.
    if (timer_ || anim::scale() <= 0) return;
    timer_ = timers_.every(kSpinnerFrameMs, this, [this] {
        step_ = (step_ + 1) % kSpinnerSteps;
        update();
    });
}

void HistorySpinner::hideEvent(QHideEvent*) {
    timers_.cancel(timer_);
    // Zero stands for no timer and lets the next show start one. The step is kept, so the arc goes
    // on from where it stopped.
    timer_ = 0;
}

void HistorySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour_, 4, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    // Qt counts angles in sixteenths of a degree, counter-clockwise, so the minus sign turns the
    // arc clockwise. A step is 5760 / 24 = 240 units, or 15 degrees; step 6 starts at -90 degrees.
    const int start = -step_ * (360 * 16 / kSpinnerSteps);
    p.drawArc(box, start, 270 * 16);
}

// --- panel -------------------------------------------------------------------------------------

HistoryPanel::HistoryPanel(QString title, HistoryPanelLook look, Timers& timers, QWidget* parent)
    : QWidget(parent), look_(std::move(look)) {
    setObjectName(QStringLiteral("HistoryPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    const HistoryFrameLook& f = look_.frame;
    // A box the panel is shown in rounds its corners as the panel does, so that none of the
    // box shows past the panel's rounded frame.
    setProperty("cornerRadius", f.radius);

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(f.margins);
    column_->setSpacing(8);

    // Title bar: the title at the left, the close picture at the right end.
    auto* bar = new QWidget;
    // paintEvent() finds the bar by this name to paint its band and line; under another name both
    // would be missing.
    bar->setObjectName(QStringLiteral("titleBar"));
    if (f.titleBarHeight > 0) bar->setFixedHeight(static_cast<int>(std::lround(f.titleBarHeight)));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 0, 0);
    auto* titleText = new TextWidget(std::move(title), f.title);
    titleText->setObjectName(QStringLiteral("title"));
    barRow->addWidget(titleText, 1);
    auto* close = new ImageButton(f.closePicture, [this] { emit closeRequested(); });
    close->setObjectName(QStringLiteral("close"));
    close->setFixedSize(f.closeSize);
    close_ = close;
    barRow->addWidget(close, 0, Qt::AlignRight | Qt::AlignVCenter);
    column_->addWidget(bar);

    // The list in its four states.
    auto* listHost = new QWidget;
    list_ = new QStackedLayout(listHost);

    loading_ = new QWidget;
    auto* loadingBox = new QVBoxLayout(loading_);
    if (look_.states.spinner)
        loadingBox->addWidget(new HistorySpinner(look_.states.spinnerColour, timers), 0,
                              Qt::AlignCenter);
    list_->addWidget(loading_);

    errorPage_ = new QWidget;
    auto* errorBox = new QVBoxLayout(errorPage_);
    errorBox->addStretch(1);
    TextStyle errorStyle = look_.states.error;
    // The page centres its text whatever alignment the look's style has.
    errorStyle.alignment = Qt::AlignCenter;
    errorText_ = new TextWidget(QString(), errorStyle);
    errorText_->setObjectName(QStringLiteral("error"));
    errorBox->addWidget(errorText_);
    if (look_.states.retry) {
        BoxButton::Look retryLook;
        retryLook.fill = look_.states.retryFill;
        auto* retry = new BoxButton(QStringLiteral("Retry"), look_.states.retryText, retryLook,
                                    [this] { emit retryRequested(); });
        retry->setObjectName(QStringLiteral("retry"));
        // Stays null when the look offers no retry, so users of retryButton() must check it.
        retry_ = retry;
        errorBox->addWidget(retry, 0, Qt::AlignCenter);
    }
    errorBox->addStretch(1);
    list_->addWidget(errorPage_);

    TextStyle emptyStyle = look_.states.empty;
    emptyStyle.alignment = Qt::AlignCenter;
    emptyText_ = new TextWidget(QString(), emptyStyle);
    emptyText_->setObjectName(QStringLiteral("empty"));
    list_->addWidget(emptyText_);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // The table's host follows the viewport's width, so shared columns are divided from the
    // visible width, while the table's fixed height makes a long list scroll.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("background: transparent"));
    auto* tableHost = new QWidget;
    auto* tableBox = new QVBoxLayout(tableHost);
    tableBox->setContentsMargins(0, 0, 0, 0);
    table_ = new HistoryTable(look_.table);
    table_->setObjectName(QStringLiteral("table"));
    tableBox->addWidget(table_);
    // Takes up the spare height, so a short table stays at the top.
    tableBox->addStretch(1);
    scroll_->setWidget(tableHost);
    list_->addWidget(scroll_);

    column_->addWidget(listHost, 1);
    // Comes last because it needs the finished stack and its loading page.
    showLoading();
}

void HistoryPanel::addAboveList(QWidget* widget, Qt::Alignment alignment) {
    // The title bar holds index 0, so the first widget goes in at 1 and the next at 2. Widgets
    // keep the order they were added in, and the list moves down below them.
    column_->insertWidget(aboveListAt_++, widget, 0, alignment);
}

void HistoryPanel::showLoading() {
    state_ = State::Loading;
    list_->setCurrentWidget(loading_);
}

void HistoryPanel::showError(const QString& message) {
    state_ = State::Error;
    errorText_->setText(message);
    list_->setCurrentWidget(errorPage_);
}

void HistoryPanel::showEmpty(const QString& message) {
    state_ = State::Empty;
    emptyText_->setText(message);
    list_->setCurrentWidget(emptyText_);
}

// Replaces the previous columns and rows as a whole. Empty rows still show the table with just its
// header; the caller chooses showEmpty() for a message instead.
void HistoryPanel::showTable(std::vector<HistoryColumn> columns, std::vector<HistoryRow> rows) {
    state_ = State::Table;
    table_->setContent(std::move(columns), std::move(rows));
    list_->setCurrentWidget(scroll_);
}

QString HistoryPanel::stateText() const {
    switch (state_) {
        case State::Error:
            return errorText_->text();
        case State::Empty:
            return emptyText_->text();
        // Loading and table have no message, so their text is empty, even if an earlier error or
        // empty text is still held by its page.
        default:
            return {};
    }
}

void HistoryPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const HistoryFrameLook& f = look_.frame;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), f.radius, f.radius);
    if (!f.picture.isEmpty()) {
        const QPixmap picture = loadAssetPixmap(f.picture);
        // The picture is stretched over the whole panel, and the clip rounds its corners. If it
        // cannot be loaded, the fill takes its place.
        p.setClipPath(frame);
        if (!picture.isNull())
            p.drawPixmap(QRectF(rect()), picture, QRectF(picture.rect()));
        else
            p.fillPath(frame, f.fill);
        p.setClipping(false);
    } else if (visible(f.fill)) {
        p.fillPath(frame, f.fill);
    }
    // The title bar's band and the line under it.
    if (QWidget* bar = findChild<QWidget*>(QStringLiteral("titleBar"))) {
        // The bar is laid out directly in the panel, so its geometry is already in the panel's
        // coordinates. Only its vertical extent is used: band and line run the full width, across
        // the side margins.
        const QRectF band = QRectF(bar->geometry());
        if (visible(f.titleBarFill))
            p.fillRect(QRectF(0, band.top(), width(), band.height()), f.titleBarFill);
        if (visible(f.titleBarLine))
            p.fillRect(QRectF(0, band.bottom(), width(), 1), f.titleBarLine);
    }
}

}  // namespace kavra::games
