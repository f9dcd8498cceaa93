#pragma once

#include "app/lobby/wallet_page_frame.h"
#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <vector>

namespace kavra {

struct TabModel {
    QString title;
};

// One row of the deposit tab.
struct DepositModel {
    enum Status { Processing = 0, Completed = 1, Rejected = 2 };

    QString orderNumber;
    QString amount;
    QString time;
    int status = Processing;

    // 0 processing, 1 completed, anything else rejected.
    static QString statusText(int status);
    static QColor statusColor(int status);
};

// The row type of the withdrawal tab, which has no rows yet.
struct WithdrawalModel {};

using PayHistoryTab = Tappable<TextWidget>;

// The pay history page (route "/payHistory"): the tabs "Deposit" and "Withdrawal" over a fixed
// sample list. Nothing here talks to the server.
class PayHistory final : public WalletPageFrame {
    Q_OBJECT
public:
    static constexpr const char* kNoData = "No Data Available!";
    static constexpr double kTabBandHeight = 0.3;   // of H
    static constexpr double kContentWidth = 0.9;    // of W
    static constexpr double kHeadingHeight = 0.06;  // of H
    static constexpr double kListHeight = 0.58;     // of H
    static constexpr double kRowHeight = 0.08;      // of H
    // The first three columns; the fourth takes the rest of the content width.
    static constexpr double kColumnWidths[3] = {0.22, 0.2, 0.23};  // of W

    explicit PayHistory(AppContext& ctx, QWidget* parent = nullptr);

    static const std::vector<DepositModel>& sampleDeposits();

    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);

    const std::vector<PayHistoryTab*>& tabs() const { return tabs_; }
    const std::vector<TextWidget*>& headings() const { return headings_; }
    QStringList headingTexts() const;
    // The cells of the rows on show, or the one line {kNoData} when there are none.
    QList<QStringList> visibleRows() const;
    // The status cell of each row on show.
    std::vector<TextWidget*> statusCells() const;
    QWidget* listBox() const { return list_; }

protected:
    void layoutContent(const ScreenMetrics& s, int top) override;

private:
    void refresh();
    void placeList();
    std::vector<int> columnEdges(int width) const;

    std::vector<TabModel> tabModels_;
    const std::vector<DepositModel>& deposits_;
    const std::vector<WithdrawalModel> withdrawals_;
    int selectedTab_ = 0;
    ScreenMetrics metrics_;

    std::vector<PayHistoryTab*> tabs_;
    QWidget* headingRow_;
    std::vector<TextWidget*> headings_;
    QWidget* list_;
    TextWidget* noData_;
    // The cells of each row on show, one widget per row holding them.
    std::vector<QWidget*> rows_;
    std::vector<std::vector<TextWidget*>> cells_;
};

}  // namespace kavra
