/*
 * Shows the payment history as two tabs over a table of text widgets, with a notice in place of
 * the rows when there are none. Choosing a tab goes through selectTab to refresh, which restyles
 * the tabs and rebuilds the rows, and then to placeList, which positions them. layoutContent
 * places the fixed parts, stores the metrics and calls placeList too, so rows are placed alike
 * after a resize and after a tab change. rows_ and cells_ run in parallel and must be filled and
 * cleared together.
 */
#include "app/lobby/pay_history.h"
#include "ui/focus_navigation.h"
#include "ui/keyboard_focus.h"

namespace kavra {

namespace {

const QColor kOrange(0xCD, 0x85, 0x00);
const QColor kYellow(0xFF, 0xEB, 0x3B);
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xF4, 0x43, 0x36);

// Must match the position of "Deposit" in tabModels_, since tabs are told apart by index.
constexpr int kDepositTab = 0;
constexpr double kTabTextSize = 0.045;      // of H
constexpr double kTabHeight = 0.09;         // of H
constexpr double kHeadingTextSize = 0.028;  // of H
constexpr double kRowTextSize = 0.026;      // of H
constexpr double kNoDataTextSize = 0.032;   // of H

// Sets no size; refresh carries over the size that the layout gave the tab.
TextStyle tabStyle(bool selected) {
    TextStyle style;
    style.family = QStringLiteral("lora_bold");
    style.weight = 800;
    style.color = selected ? kOrange : QColor(Qt::white);
    style.alignment = Qt::AlignCenter;
    style.maxLines = 1;
    return style;
}

TextStyle headingStyle() {
    TextStyle style;
    style.family = QStringLiteral("lora_bold");
    style.color = kOrange;
    style.maxLines = 1;
    return style;
}

TextStyle cellStyle(QColor color = Qt::white) {
    TextStyle style;
    style.family = QStringLiteral("lora_bold");
    style.color = color;
    style.maxLines = 1;
    return style;
}

TextStyle noDataStyle() {
    TextStyle style = cellStyle();
    style.alignment = Qt::AlignCenter;
    return style;
}

// Changes the size on a copy of the current style, so that colour, weight and alignment survive a
// new layout.
void resizeText(TextWidget* w, double size) {
    TextStyle style = w->style();
    style.size = size;
    w->setStyle(style);
}

}  // namespace

QString DepositModel::statusText(int status) {
    switch (status) {
        case Processing:
            return QStringLiteral("Processing");
        case Completed:
            return QStringLiteral("Completed");
        // Any value other than Processing and Completed reads as rejected. statusColor falls back
        // in the same way, so text and colour agree; a new status needs a case in both.
        default:
            return QStringLiteral("Rejected");
    }
}

QColor DepositModel::statusColor(int status) {
    switch (status) {
        case Processing:
            return kYellow;
        case Completed:
            return kGreen;
        default:
            return kRed;
    }
}

// The rows are built on the first call and live until the program ends, so the returned reference
// stays valid. Amounts carry no currency sign; refresh adds it.
const std::vector<DepositModel>& PayHistory::sampleDeposits() {
    static const std::vector<DepositModel> rows = {
        {QStringLiteral("202406261812"), QStringLiteral("200"),
         QStringLiteral("26-jun-2024, 10:01AM"), DepositModel::Processing},
        {QStringLiteral("202406261813"), QStringLiteral("100"),
         QStringLiteral("26-jun-2024, 12:05PM"), DepositModel::Completed},
        {QStringLiteral("202406261814"), QStringLiteral("300"),
         QStringLiteral("26-jun-2024, 06:05PM"), DepositModel::Rejected},
    };
    return rows;
}

// noData_ is created as a child of list_, so list_ must be initialised first. The order of the
// member declarations decides that, not the order written here.
PayHistory::PayHistory(AppContext& ctx, QWidget* parent)
    : WalletPageFrame(ctx, parent),
      tabModels_{{QStringLiteral("Deposit")}, {QStringLiteral("Withdrawal")}},
      deposits_(sampleDeposits()),
      headingRow_(new QWidget(this)),
      list_(new QWidget(this)),
      noData_(new TextWidget(QString::fromLatin1(kNoData), noDataStyle(), list_)) {
    setObjectName(QStringLiteral("PayHistory"));
    auto* arrows = new ArrowFocusGroup(this);
    for (size_t i = 0; i < tabModels_.size(); ++i) {
        auto* tab = new PayHistoryTab(tabModels_[i].title, tabStyle(false), this);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setOnTap([this, i] { selectTab(static_cast<int>(i)); });
        KeyboardFocus::makeControl(tab, tabModels_[i].title, QAccessible::PageTab);
        arrows->add(tab);
        tabs_.push_back(tab);
    }
    for (const char* title : {"Order Number", "Amount", "Time", "Payment Status"})
        headings_.push_back(new TextWidget(QString::fromUtf8(title), headingStyle(), headingRow_));
    // Fills the table for the starting tab. The positions are provisional until layoutContent
    // supplies the metrics.
    refresh();
}

void PayHistory::selectTab(int index) {
    // An index out of range is ignored, and so is the tab already shown, which saves rebuilding
    // the same rows.
    if (index < 0 || index >= static_cast<int>(tabModels_.size()) || index == selectedTab_) return;
    selectedTab_ = index;
    refresh();
}

void PayHistory::refresh() {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        TextStyle style = tabStyle(static_cast<int>(i) == selectedTab_);
        // Without this line a change of tab would drop the text back to the style's default size
        // until the next layout.
        style.size = tabs_[i]->style().size;
        tabs_[i]->setStyle(style);
        KeyboardFocus::setChecked(tabs_[i], static_cast<int>(i) == selectedTab_);
    }
    // The third heading is the one that differs between the tabs, so the order in which the
    // constructor creates the headings matters here.
    headings_[2]->setText(selectedTab_ == kDepositTab ? QStringLiteral("Time")
                                                      : QStringLiteral("Request Time"));

    // Deleting a row also deletes its cells, which are its children, so the pointers in cells_ are
    // dead from here and must be cleared as well. The notice belongs to list_ and survives.
    for (QWidget* row : rows_) delete row;
    rows_.clear();
    cells_.clear();
    // The withdrawal list has no rows yet.
    if (selectedTab_ == kDepositTab) {
        for (const DepositModel& d : deposits_) {
            auto* row = new QWidget(list_);
            // The cells follow the order of the headings, and the status must stay last because
            // statusCells takes the last cell of a row.
            cells_.push_back({
                new TextWidget(d.orderNumber, cellStyle(), row),
                new TextWidget(QStringLiteral("\u20B9") + d.amount, cellStyle(), row),
                new TextWidget(d.time, cellStyle(), row),
                new TextWidget(DepositModel::statusText(d.status),
                               cellStyle(DepositModel::statusColor(d.status)), row),
            });
            rows_.push_back(row);
            // Qt keeps a child hidden when it is added to a parent that is already visible, so
            // rows made on a tab change need an explicit show.
            row->show();
        }
    }
    noData_->setVisible(rows_.empty());
    placeList();
}

// Returns the left edge of each column plus the right end of the last, so a column c spans
// edges[c] to edges[c + 1]. The sum is kept unrounded and each edge is rounded from it, so errors
// do not add up: widths of 100.4 give edges 0, 100, 201 and 301. The last column takes whatever is
// left of the width.
std::vector<int> PayHistory::columnEdges(int width) const {
    std::vector<int> edges{0};
    double x = 0;
    for (double w : kColumnWidths) {
        x += metrics_.w(w);
        edges.push_back(static_cast<int>(x + 0.5));
    }
    edges.push_back(width);
    return edges;
}

// Works from the stored metrics, because a tab change comes here without a new layout pass.
void PayHistory::placeList() {
    const ScreenMetrics& s = metrics_;
    resizeText(noData_, s.h(kNoDataTextSize));
    noData_->setGeometry(list_->rect());
    const std::vector<int> edges = columnEdges(list_->width());
    const int rowHeight = s.hi(kRowHeight);
    for (size_t r = 0; r < rows_.size(); ++r) {
        rows_[r]->setGeometry(0, static_cast<int>(r) * rowHeight, list_->width(), rowHeight);
        for (size_t c = 0; c < cells_[r].size(); ++c) {
            resizeText(cells_[r][c], s.h(kRowTextSize));
            cells_[r][c]->setGeometry(edges[c], 0, edges[c + 1] - edges[c], rowHeight);
        }
    }
}

void PayHistory::layoutContent(const ScreenMetrics& s, int top) {
    metrics_ = s;
    const int contentWidth = s.wi(kContentWidth);
    const int left = (width() - contentWidth) / 2;

    // The tabs share the band, each centred in its half.
    const int bandHeight = s.hi(kTabBandHeight);
    const int tabHeight = s.hi(kTabHeight);
    // Whole-number division: a content width of 1001 gives two tabs of 500, and the odd pixel
    // stays free at the right.
    const int tabWidth = contentWidth / static_cast<int>(tabs_.size());
    for (size_t i = 0; i < tabs_.size(); ++i) {
        resizeText(tabs_[i], s.h(kTabTextSize));
        tabs_[i]->setGeometry(left + static_cast<int>(i) * tabWidth,
                              top + (bandHeight - tabHeight) / 2, tabWidth, tabHeight);
    }

    const int headingTop = top + bandHeight;
    headingRow_->setGeometry(left, headingTop, contentWidth, s.hi(kHeadingHeight));
    // Headings and rows use the same edges and the same width, which keeps the columns lined up.
    const std::vector<int> edges = columnEdges(contentWidth);
    for (size_t c = 0; c < headings_.size(); ++c) {
        resizeText(headings_[c], s.h(kHeadingTextSize));
        headings_[c]->setGeometry(edges[c], 0, edges[c + 1] - edges[c], headingRow_->height());
    }

    // QRect::bottom() is the last row of pixels inside the rectangle, so one is added: a heading
    // at 100 with height 40 ends at 139 and the list starts at 140. The list needs its geometry
    // before placeList, which reads its width.
    list_->setGeometry(left, headingRow_->geometry().bottom() + 1, contentWidth, s.hi(kListHeight));
    placeList();
}

QStringList PayHistory::headingTexts() const {
    QStringList out;
    for (TextWidget* h : headings_) out << h->text();
    return out;
}

QList<QStringList> PayHistory::visibleRows() const {
    // An empty table is reported as one row holding the notice, so the result has at least one
    // row.
    if (rows_.empty()) return {{noData_->text()}};
    QList<QStringList> out;
    for (const std::vector<TextWidget*>& row : cells_) {
        QStringList texts;
        for (TextWidget* cell : row) texts << cell->text();
        out << texts;
    }
    return out;
}

// Gives one cell per row, and an empty list when the tab has no rows.
std::vector<TextWidget*> PayHistory::statusCells() const {
    std::vector<TextWidget*> out;
    for (const std::vector<TextWidget*>& row : cells_) out.push_back(row.back());
    return out;
}

}  // namespace kavra
