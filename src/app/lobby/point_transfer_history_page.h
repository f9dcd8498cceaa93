#pragma once

#include "app/lobby/transfer_selection.h"
#include "ui/tappable.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace kavra {

struct AppContext;
class BoxButton;
class TextWidget;
class TransferRow;
class ArrowFocusGroup;
class TransferColumn;

// One row as the page shows it: the other player, the amount and the state.
struct TransferRowData {
    QString id;  // decimal text; empty when the server sent none (such a row cannot be picked)
    QString counterpart;
    QString amount;
    QString state;  // "Pending" or "Reject"
};

// The transfer history ("Point History"): received transfers on the left ("Receivable"),
// sent ones on the right ("Transferable"), each with its own selection and "Select All" box,
// and the actions "Receive", "Reject" (received) and "Sender Reject" (sent). The lists and
// the calls belong to the shared TransferViewModel; the page keeps only the selections.
class PointTransferHistoryPage final : public QWidget {
    Q_OBJECT
public:
    explicit PointTransferHistoryPage(AppContext& ctx, QWidget* parent = nullptr);

    const TransferSelection& receivedSelection() const { return received_; }
    const TransferSelection& sentSelection() const { return sent_; }

    void receive();
    void reject();
    void senderReject();

    // For tests and screenshots: the widgets as the player sees them.
    BoxButton* receiveButton() const { return receiveButton_; }
    BoxButton* rejectButton() const { return rejectButton_; }
    BoxButton* senderRejectButton() const { return senderRejectButton_; }
    BoxButton* backButton() const { return back_; }
    QCheckBox* receivedAllBox() const;
    QCheckBox* sentAllBox() const;
    std::vector<TransferRow*> receivedRows() const;
    std::vector<TransferRow*> sentRows() const;
    // The receive message under the columns, or null when none is shown.
    TextWidget* messageLabel() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void opened();
    void rebuild();
    void refreshSelection();
    void act(TransferSelection& selection, const std::function<void(const QStringList&)>& send);

    AppContext& ctx_;
    TransferSelection received_;
    TransferSelection sent_;
    QWidget* background_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    BoxButton* receiveButton_ = nullptr;
    BoxButton* rejectButton_ = nullptr;
    BoxButton* senderRejectButton_ = nullptr;
    TransferColumn* receivedColumn_ = nullptr;
    TransferColumn* sentColumn_ = nullptr;
    TextWidget* message_ = nullptr;
    BoxButton* back_ = nullptr;
    ArrowFocusGroup* rowKeys_ = nullptr;
};

// A row of the history: three centred cells, a dark grey fill while selected.
class TransferRow final : public Tappable<QWidget> {
    Q_OBJECT
public:
    TransferRow(TransferRowData data, double textSize, QWidget* parent = nullptr);

    const TransferRowData& data() const { return data_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QStringList cellTexts() const;

signals:
    void tapped(const QString& id);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TransferRowData data_;
    bool selected_ = false;
};

}  // namespace kavra
