/*
 * Shows received and sent point transfers in two columns and acts on the rows picked in them. The
 * shared TransferViewModel supplies the data: its changed signal runs rebuild(), which turns the
 * records into row data and replaces the row widgets in both columns. Taps travel the other way,
 * through the column into the page's TransferSelection, and showSelection() then brings rows and
 * box in line with it. The selections live in the page and not in the rows, so they outlast a
 * rebuild. The action buttons hand the picked ids to the view model and then empty the selection.
 */
#include "app/lobby/point_transfer_history_page.h"

#include "app/lobby/wallet_page_frame.h"

#include "app/lobby/transfer_view_model.h"
#include "app/session/profile_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "platform/timers.h"
#include "ui/box_button.h"
#include "ui/focus_navigation.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"
#include "ui/tick_box.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavra {

namespace {

constexpr double kTextSize = 0.014;  // of W
constexpr int kTextWeight = 500;
constexpr double kTopBand = 0.1;  // of H
// Of W, the same on the left and the right.
constexpr double kSideMargin = 0.04;
const QColor kSelectedFill(0x42, 0x42, 0x42);  // grey, shade 800
const QColor kRowBorder(255, 255, 255, 40);
// The radius, padding and gap are plain pixels, so they stay the same on a larger screen while the
// text grows.
constexpr double kRowRadius = 6;
constexpr int kRowPadding = 8;
constexpr int kRowGap = 6;
constexpr char kPending[] = "Pending";
constexpr char kRejected[] = "Reject";

TextStyle pageText(double size, int weight = kTextWeight) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    return style;
}

// An empty optional does not equal 0, so a transfer without a status reads "Reject", just as
// status 1 or 2 does.
QString stateText(const std::optional<qint64>& status) {
    return QString::fromLatin1(status == 0 ? kPending : kRejected);
}

// A template because received and sent transfers are different record types; counterpart picks the
// optional name of the other player from either. The order of the records is kept, and a missing
// id, name or amount becomes an empty string instead of dropping the row.
template <typename Transfers, typename Counterpart>
std::vector<TransferRowData> rowsOf(const std::vector<Transfers>& transfers,
                                    Counterpart counterpart) {
    std::vector<TransferRowData> rows;
    rows.reserve(transfers.size());
    for (const Transfers& t : transfers)
        rows.push_back({t.transferId ? transferIdText(*t.transferId) : QString(),
                        counterpart(t).value_or(QString()), t.amount.value_or(QString()),
                        stateText(t.status)});
    return rows;
}

}  // namespace

// A heading, its rows in a scrolling list and a "Select All" box under them. Taps on the rows
// and on the box change the column's selection, which the page keeps.
class TransferColumn final : public QWidget {
public:
    // The selection is held by reference, so the column and the page's action methods work on one
    // and the same object.
    TransferColumn(const QString& heading, double textSize, TransferSelection& selection,
                   QWidget* parent = nullptr)
        : QWidget(parent), textSize_(textSize), selection_(selection) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        TextStyle headingStyle = pageText(textSize);
        headingStyle.alignment = Qt::AlignCenter;
        column->addWidget(textWidget(heading, textSize, headingStyle));

        auto* scroll = new QScrollArea;
        // The list widget follows the viewport's width; without this it would keep its own
        // preferred size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The rows take the focus, not the list around them.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        scroll->viewport()->setAutoFillBackground(false);
        auto* list = new QWidget;
        rowsLayout_ = new QVBoxLayout(list);
        rowsLayout_->setContentsMargins(0, 0, 0, 0);
        rowsLayout_->setSpacing(kRowGap);
        // This stretch stays the last item. It soaks up the spare height, so a few rows sit
        // together at the top instead of spreading out.
        rowsLayout_->addStretch(1);
        scroll->setWidget(list);
        // The scroll area fills its widget's background; the page's picture shows through.
        list->setAutoFillBackground(false);
        column->addWidget(scroll, 1);

        all_ = new TickBox(QStringLiteral("Select All"), pageText(textSize));
        // Only the player's clicks act; showSelection sets the box without a signal.
        QObject::connect(all_, &QCheckBox::clicked, this, [this](bool ticked) {
            // The ids are gathered at the moment of the click, so the box acts on the rows now in
            // the list, not on those present when it was made.
            selection_.setAll(ticked, ids());
            showSelection();
        });
        column->addWidget(all_, 0, Qt::AlignLeft);
    }

    // Swaps the row widgets but leaves the selection alone. New rows start unselected, so the
    // caller has to run showSelection() afterwards, as rebuild() does through refreshSelection().
    void setRows(const std::vector<TransferRowData>& rows) {
        // A row may be the one whose tap led here; it goes once its handler has returned.
        for (TransferRow* r : rows_) {
            // deleteLater() waits for the event loop, and a layout skips hidden widgets; without
            // hide() the old rows would take up room beside the new ones until then.
            r->hide();
            r->deleteLater();
        }
        rows_.clear();
        for (const TransferRowData& data : rows) {
            auto* row = new TransferRow(data, textSize_);
            QObject::connect(row, &TransferRow::tapped, this, [this](const QString& id) {
                // The row count is read when the tap comes, after the whole list has been filled,
                // not when this row is connected.
                selection_.toggle(id, static_cast<qsizetype>(rows_.size()));
                showSelection();
            });
            // Inserts just before the stretch: with the stretch alone count() is 1 and the row
            // goes to index 0; with two rows before it count() is 3 and the row goes to index 2.
            // Old rows still awaiting deletion count too, but the stretch stays last.
            rowsLayout_->insertWidget(rowsLayout_->count() - 1, row);
            rows_.push_back(row);
        }
    }

    // Copies the selection into the widgets and changes nothing in it, so it can be run again at
    // no risk of a loop: setChecked() does not emit clicked, the signal the box acts on.
    void showSelection() {
        for (TransferRow* r : rows_) r->setSelected(selection_.contains(r->data().id));
        all_->setChecked(selection_.all());
    }

    const std::vector<TransferRow*>& rows() const { return rows_; }
    QCheckBox* allBox() const { return all_; }

private:
    // The ids of the rows that can be picked, in list order.
    QStringList ids() const {
        QStringList out;
        for (const TransferRow* r : rows_)
            if (!r->data().id.isEmpty()) out << r->data().id;
        return out;
    }

    double textSize_;
    // Owned by the page, not by the column.
    TransferSelection& selection_;
    QVBoxLayout* rowsLayout_ = nullptr;
    QCheckBox* all_ = nullptr;
    // In list order. The widgets belong to their Qt parent, so setRows() has to drop these
    // pointers when it schedules the rows for deletion.
    std::vector<TransferRow*> rows_;
};

// The parameter is moved into data_ first, so the body reads data_ and not the emptied parameter.
TransferRow::TransferRow(TransferRowData data, double textSize, QWidget* parent)
    : Tappable<QWidget>(parent), data_(std::move(data)) {
    setCursor(Qt::PointingHandCursor);
    // A row the server sent without an id cannot be acted on, so it cannot be picked.
    setOnTap([this] {
        if (!data_.id.isEmpty()) emit tapped(data_.id);
    });
    auto* cells = new QHBoxLayout(this);
    cells->setContentsMargins(kRowPadding, kRowPadding, kRowPadding, kRowPadding);
    TextStyle style = pageText(textSize);
    style.alignment = Qt::AlignCenter;
    style.maxLines = 1;
    // Equal stretch gives the three cells equal shares of the width, so they line up from row to
    // row.
    for (const QString& text : {data_.counterpart, data_.amount, data_.state})
        cells->addWidget(textWidget(text, textSize, style), 1);
    KeyboardFocus::makeControl(
        this, QStringList{data_.counterpart, data_.amount, data_.state}.join(QStringLiteral(", ")),
        QAccessible::CheckBox);
    // Matches the initial selected_. setSelected(false) returns early on a new row and would not
    // report this state.
    KeyboardFocus::setChecked(this, false);
}

// showSelection() calls this for the whole list after a change; the early return spares the
// unchanged rows a repaint and a repeated accessibility update.
void TransferRow::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    KeyboardFocus::setChecked(this, selected);
    update();
}

QStringList TransferRow::cellTexts() const {
    return {data_.counterpart, data_.amount, data_.state};
}

void TransferRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kRowBorder, 1));
    // An unselected row paints no fill, so the page's background stays visible through it.
    p.setBrush(selected_ ? QBrush(kSelectedFill) : QBrush(Qt::NoBrush));
    // A pen one pixel wide is centred on its path. Moving the path in by half a pixel, from 0.5 to
    // 199.5 on a row 200 wide, makes the line cover whole pixels and keeps it from being cut off
    // at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRowRadius, kRowRadius);
}

// Builds the widgets, fills them from what the view model already holds, and leaves the requests
// to a timer. Text sizes and gaps are taken from the screen here once; resizeEvent() later adjusts
// just the margins, the background and the back button.
PointTransferHistoryPage::PointTransferHistoryPage(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("PointTransferHistoryPage"));
    const ScreenMetrics& s = screenMetrics();
    const double textSize = s.w(kTextSize);
    background_ = new ImageWidget(QStringLiteral("assets/bg/bg.png"), this);
    // A way back for a pointer too, in the wallet pages' style; it goes where the back key
    // goes.
    back_ = makeBackButton(this);
    back_->setOnTap([this] {
        // A tap that arrives while another page is on top does nothing, instead of closing that
        // other page.
        if (ctx_.navigator.topPage() == this) ctx_.navigator.pop();
    });
    rowKeys_ = new ArrowFocusGroup(this);

    BoxButton::Look look;
    look.fill = QColor(0, 0, 0, 77);  // 30 % black
    look.border = QColor(255, 255, 255, 120);
    look.radius = 8;
    look.padding = QMargins(22, 8, 22, 8);
    const TextStyle bold = pageText(textSize, 700);
    receiveButton_ = new BoxButton(QStringLiteral("Receive"), bold, look, [this] { receive(); });
    rejectButton_ = new BoxButton(QStringLiteral("Reject"), bold, look, [this] { reject(); });
    senderRejectButton_ =
        new BoxButton(QStringLiteral("Sender Reject"), bold, look, [this] { senderReject(); });
    auto* actions = new QHBoxLayout;
    // Equal stretches before, between and after the three buttons spread them evenly over the
    // width.
    actions->addStretch(1);
    for (BoxButton* b : {receiveButton_, rejectButton_, senderRejectButton_}) {
        actions->addWidget(b);
        actions->addStretch(1);
    }

    receivedColumn_ = new TransferColumn(QStringLiteral("Receivable"), textSize, received_);
    sentColumn_ = new TransferColumn(QStringLiteral("Transferable"), textSize, sent_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(s.wi(0.03));
    columns->addWidget(receivedColumn_, 1);
    columns->addWidget(sentColumn_, 1);

    message_ = textWidget(QString(), textSize, pageText(textSize));
    message_->setObjectName(QStringLiteral("receiveMessage"));

    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(s.hi(0.025));
    layout_->addLayout(actions);
    layout_->addLayout(columns, 1);
    layout_->addWidget(message_);

    // With the page as the receiver, Qt drops the connection when the page is destroyed, so the
    // shared view model cannot call into a dead page.
    connect(&ctx_.states.get<TransferViewModel>(), &TransferViewModel::changed, this,
            &PointTransferHistoryPage::rebuild);
    // Has to follow the creation of the columns, the message and rowKeys_, since rebuild() uses
    // them without null checks.
    rebuild();
    // After the first frame: the balance, then both lists.
    ctx_.timers.after(0, this, [this] { opened(); });
}

// Starts the requests and reads no result. The lists reach the page when the view model emits
// changed and rebuild() runs.
void PointTransferHistoryPage::opened() {
    ctx_.states.get<ProfileViewModel>().profileApi(ctx_);
    auto& transfers = ctx_.states.get<TransferViewModel>();
    transfers.transferListApi();
    transfers.senderTransferListApi();
}

// The order matters: note the focused row, replace the rows, restore the selection, then register
// the new rows for the arrow keys and give the focus back.
void PointTransferHistoryPage::rebuild() {
    // The rows are made anew; the keyboard stays on the row it was on.
    QString focusedId;
    // The column is noted along with the id, so an id found in both lists does not pull the focus
    // to the wrong side.
    bool focusedSent = false;
    for (TransferColumn* c : {receivedColumn_, sentColumn_})
        for (TransferRow* r : c->rows())
            if (r->hasFocus()) {
                // Has to be read before setRows(), which hides the old rows and so takes the focus
                // from them.
                focusedId = r->data().id;
                focusedSent = c == sentColumn_;
            }
    const auto& transfers = ctx_.states.get<TransferViewModel>();
    receivedColumn_->setRows(
        rowsOf(transfers.receivedTransfers(),
               [](const TransferAmountListModel::Transfers& t) { return t.senderUsername; }));
    // Sent rows show the receiver, where the received rows above show the sender.
    sentColumn_->setRows(rowsOf(
        transfers.sentTransfers(),
        [](const SenderTransferAmountListModel::Transfers& t) { return t.receiverUsername; }));
    const QString& message = transfers.receiveMessage();
    message_->setText(message);
    // A hidden label takes no room in the layout, and messageLabel() then returns null.
    message_->setVisible(!message.isEmpty());
    // Comes after both setRows() calls, because the new rows do not know yet that they are
    // selected.
    refreshSelection();
    // The group still holds the replaced rows, which are about to be deleted.
    rowKeys_->clear();
    for (TransferColumn* c : {receivedColumn_, sentColumn_})
        for (TransferRow* r : c->rows()) {
            rowKeys_->add(r);
            // Without a noted id no row gets the focus: either no row had it, or the row had no id
            // to find it by. The same happens when the transfer is gone from the new list.
            if (!focusedId.isEmpty() && r->data().id == focusedId &&
                (c == sentColumn_) == focusedSent)
                r->setFocus(Qt::OtherFocusReason);
        }
}

void PointTransferHistoryPage::refreshSelection() {
    receivedColumn_->showSelection();
    sentColumn_->showSelection();
}

// The common path of the three actions. With nothing selected no request is sent; otherwise send
// gets the ids while the selection is still full.
void PointTransferHistoryPage::act(TransferSelection& selection,
                                   const std::function<void(const QStringList&)>& send) {
    if (selection.isEmpty()) return;
    send(selection.ids());
    // Emptied as soon as the request is out; the answer refreshes the lists.
    selection.clear();
    refreshSelection();
}

// Accepting and rejecting received transfers use the same view model call and the same selection;
// the flag alone tells them apart.
void PointTransferHistoryPage::receive() {
    act(received_, [this](const QStringList& ids) {
        ctx_.states.get<TransferViewModel>().receiveAmountAction(ids, TransferViewModel::kAccept,
                                                                 ctx_);
    });
}

void PointTransferHistoryPage::reject() {
    act(received_, [this](const QStringList& ids) {
        ctx_.states.get<TransferViewModel>().receiveAmountAction(ids, TransferViewModel::kReject,
                                                                 ctx_);
    });
}

// Works on the sent column's selection and has its own call, which takes no accept or reject flag.
void PointTransferHistoryPage::senderReject() {
    act(sent_, [this](const QStringList& ids) {
        ctx_.states.get<TransferViewModel>().rejectTransferAmountBySender(ids, ctx_);
    });
}

QCheckBox* PointTransferHistoryPage::receivedAllBox() const {
    return receivedColumn_->allBox();
}

QCheckBox* PointTransferHistoryPage::sentAllBox() const {
    return sentColumn_->allBox();
}

// The vector is a copy, but its pointers are good just until the next rebuild() replaces the rows.
std::vector<TransferRow*> PointTransferHistoryPage::receivedRows() const {
    return receivedColumn_->rows();
}

std::vector<TransferRow*> PointTransferHistoryPage::sentRows() const {
    return sentColumn_->rows();
}

// isVisibleTo() tells whether the label would show if the page did, so the answer is right even
// before the page is on screen; isVisible() would be false there.
TextWidget* PointTransferHistoryPage::messageLabel() const {
    return message_->isVisibleTo(this) ? message_ : nullptr;
}

// Measures against the page's own size, not the screen's: a page 1000 wide gets side margins of
// 40.
void PointTransferHistoryPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ScreenMetrics s;
    s.update(QSizeF(size()));
    background_->setGeometry(rect());
    // Background and back button are outside the layout, so their place and stacking are set by
    // hand: the picture below the other widgets, the button above them so that it can be tapped.
    background_->lower();
    back_->setGeometry(0, 0, s.wi(WalletPageFrame::kBackWidth), s.hi(WalletPageFrame::kBackHeight));
    back_->raise();
    layout_->setContentsMargins(s.wi(kSideMargin), s.hi(kTopBand), s.wi(kSideMargin), s.hi(0.04));
}

}  // namespace kavra
