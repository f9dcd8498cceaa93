#pragma once

#include "platform/timers.h"
#include "ui/text_widget.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kavra::games {

// One cell of a history table: its text and how it is drawn. A cell without its own weight
// or colour takes the table's body style.
struct HistoryCell {
    HistoryCell() = default;
    HistoryCell(QString text, std::optional<QColor> colour = {}, std::optional<int> weight = {},
                Qt::Alignment alignment = Qt::AlignCenter)
        : text(std::move(text)), colour(colour), weight(weight), alignment(alignment) {}

    QString text;
    std::optional<QColor> colour;
    std::optional<int> weight;
    Qt::Alignment alignment = Qt::AlignCenter;
};
using HistoryRow = std::vector<HistoryCell>;

// A column: its header text and either a fixed width (logical pixels) or a share of the width
// that the fixed columns leave.
struct HistoryColumn {
    QString title;
    double share = 1;
    double fixedWidth = 0;  // > 0: fixed
};

// How a table is drawn. Colours that are transparent draw nothing.
struct HistoryTableLook {
    TextStyle header;
    TextStyle body;
    QColor frameFill = Qt::transparent;
    QColor frameBorder = Qt::transparent;
    double frameBorderWidth = 1;
    double frameRadius = 0;
    QColor headerFill = Qt::transparent;
    QColor headerLine = Qt::transparent;  // under the header row
    double headerLineWidth = 1;
    QColor rowLine = Qt::transparent;        // between body rows
    QColor alternateFill = Qt::transparent;  // the first, third, ... body rows
    QColor cellBorder = Qt::transparent;     // a frame around every cell (a grid)
    double cellBorderWidth = 0.5;
    double cellMargin = 0;  // space around each framed cell
    double rowHeight = 0;   // 0: from the text sizes
};

// A table painted in one widget: a header row and the body rows. Its height follows its rows,
// so a scroll area around it scrolls a long list.
class HistoryTable final : public QWidget {
    Q_OBJECT
public:
    explicit HistoryTable(HistoryTableLook look, QWidget* parent = nullptr);

    void setContent(std::vector<HistoryColumn> columns, std::vector<HistoryRow> rows);
    const std::vector<HistoryColumn>& columns() const { return columns_; }
    const std::vector<HistoryRow>& rows() const { return rows_; }
    const HistoryTableLook& look() const { return look_; }

    double rowHeight() const;
    // Where a cell lies (row -1 is the header), in the widget's frame.
    QRectF cellRect(int row, int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<double> columnWidths() const;
    void paintCell(QPainter& p, const QRectF& box, const HistoryCell& cell, const TextStyle& base);

    HistoryTableLook look_;
    std::vector<HistoryColumn> columns_;
    std::vector<HistoryRow> rows_;
};

// A turning arc, shown while a list loads. It turns only while it is on screen.
class HistorySpinner final : public QWidget {
    Q_OBJECT
public:
    HistorySpinner(QColor colour, Timers& timers, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 40}; }
    // Which of the arc's positions it is at; it steps while shown and animations run.
    int step() const { return step_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QColor colour_;
    Timers& timers_;
    TimerId timer_ = 0;
    int step_ = 0;
};

// The frame of a panel and its title bar.
struct HistoryFrameLook {
    QString picture;            // background picture; empty: `fill`
    QColor fill = Qt::white;    // behind everything when there is no picture
    double radius = 0;          // corners of the frame
    QMargins margins;           // inner margin around the content
    TextStyle title;            // the title text
    QString closePicture;       // the close picture at the right end of the title bar
    QSize closeSize{32, 32};    // its size
    double titleBarHeight = 0;  // 0: as high as its content
    QColor titleBarFill = Qt::transparent;
    QColor titleBarLine = Qt::transparent;  // a line under the title bar
};

// What the list shows while it is not a table.
struct HistoryStateLook {
    bool spinner = true;  // LOADING shows a spinner, else nothing
    QColor spinnerColour = Qt::white;
    TextStyle error;     // ERROR: the failure's text
    bool retry = false;  // ERROR also offers "Retry"
    TextStyle retryText;
    QColor retryFill = QColor(0xCD, 0x85, 0x00);
    TextStyle empty;  // COMPLETED without entries
};

struct HistoryPanelLook {
    HistoryFrameLook frame;
    HistoryStateLook states;
    HistoryTableLook table;
};

// A history panel as the games show it in a dialog: a frame (picture or fill, rounded), a title
// bar with a close picture, any rows the game puts under the title (a player box, say), and
// the list, which is in one of four states: loading, error (with an optional "Retry"), empty,
// or a table. The panel holds no data; its game fills it from its own history state.
class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, Table };

    // `timers` turns the loading spinner.
    HistoryPanel(QString title, HistoryPanelLook look, Timers& timers, QWidget* parent = nullptr);

    // A widget between the title bar and the list (the panel takes it).
    void addAboveList(QWidget* widget, Qt::Alignment alignment = {});

    void showLoading();
    void showError(const QString& message);
    void showEmpty(const QString& message);
    void showTable(std::vector<HistoryColumn> columns, std::vector<HistoryRow> rows);

    State state() const { return state_; }
    // The text shown in the error or empty state.
    QString stateText() const;
    HistoryTable* table() const { return table_; }
    const HistoryPanelLook& look() const { return look_; }
    QWidget* closeButton() const { return close_; }
    QWidget* retryButton() const { return retry_; }

signals:
    void closeRequested();
    void retryRequested();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    HistoryPanelLook look_;
    QVBoxLayout* column_;
    int aboveListAt_ = 1;  // where the next widget above the list goes
    QStackedLayout* list_;
    QWidget* loading_;
    QWidget* errorPage_;
    TextWidget* errorText_;
    QWidget* retry_ = nullptr;
    TextWidget* emptyText_;
    QScrollArea* scroll_;
    HistoryTable* table_;
    QWidget* close_;
    State state_ = State::Loading;
};

}  // namespace kavra::games
