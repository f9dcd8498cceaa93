/*
 * Builds the strip along the top of a Timer 36 table from the variant's look and the screen size
 * handed in. The panel lays its parts out once, in its constructor, as a row whose middle part is
 * a column of its own. After that the results column looks after itself: a change in the
 * last-result view model refits its height and repaints it, and each paint works its lines out
 * afresh from the model, so no copy of the results can go stale.
 */
#include "app/games/timer36/timer36_top_panel.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_screen_look.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/children_mask.h"
#include "ui/image_widget.h"
#include "ui/text_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kavra {

namespace {

using L = Timer36ScreenLook::TopPanel;
const QColor kMinMaxYellow(227, 220, 24);

}  // namespace

// --- results column ------------------------------------------------------------------------------

Timer36ResultsColumn::Timer36ResultsColumn(Timer36Controller& controller,
                                           Timer36LastResultViewModel& results, QSizeF screen,
                                           QWidget* parent)
    : QWidget(parent), controller_(controller), results_(results), screen_(screen) {
    setObjectName(QStringLiteral("resultsColumn"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Results already held by the view model are sized for here, without waiting for its next
    // change.
    relayout();
    connect(&results_, &Timer36LastResultViewModel::changed, this, [this] {
        // The new height comes first because lines() divides it. The update is still needed, since
        // new results often leave the size as it was and then a resize brings no repaint.
        relayout();
        update();
    });
}

// Only the height depends on the results, so the parts to the right keep their place. On a 1920 x
// 1080 screen an empty Divi 36 column is 154 x 389 pixels and shrinks to 154 x 324 with the first
// result; Zevar 36 has 0.36 in both cases and keeps its size.
void Timer36ResultsColumn::relayout() {
    const Timer36Look& look = controller_.variant().look;
    const double h = results_.resultData().empty() ? L::emptyColumnH : look.resultsColumnH;
    setFixedSize(QSizeF(screen_.width() * L::columnW, screen_.height() * h).toSize());
}

// Shares the height equally among the results, in the model's order from the top: five results in
// 324 pixels get 64.8 each, the third starting at 129.6.
std::vector<Timer36ResultsColumn::Line> Timer36ResultsColumn::lines() const {
    const Timer36Look& look = controller_.variant().look;
    const auto& data = results_.resultData();
    std::vector<Line> out;
    if (data.empty()) return out;
    const double inset = screen_.width() * L::columnInsetW;
    const double lineH = height() / static_cast<double>(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const auto& d = data[i];
        Line line;
        // A result without a number keeps its empty line, so the others stay in their slots.
        line.text = d.number ? QString::number(*d.number) : QString();
        // A missing status becomes -1 and so joins every value other than 0 and 1 in the last
        // branch, green and centred.
        const qint64 status = d.status.value_or(-1);
        if (status == 0) {
            line.colour = QColor::fromRgba(look.resultStatus0);
            line.alignment = Qt::AlignRight;
        } else if (status == 1) {
            line.colour = QColor::fromRgba(look.resultStatus1);
            line.alignment = Qt::AlignLeft;
        } else {
            line.colour = QColor(Qt::green);
            line.alignment = Qt::AlignHCenter;
        }
        line.box = QRectF(inset, lineH * static_cast<double>(i), width() - 2 * inset, lineH);
        out.push_back(line);
    }
    return out;
}

void Timer36ResultsColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    TextStyle style;
    style.size = L::resultText;
    style.weight = controller_.variant().look.resultsWeight;
    p.setFont(style.font());
    for (const Line& line : lines()) {
        p.setPen(line.colour);
        p.drawText(line.box, line.alignment | Qt::AlignVCenter, line.text);
    }
}

// --- panel ---------------------------------------------------------------------------------------

TimerThirteenHistory::TimerThirteenHistory(Timer36Controller& controller,
                                           Timer36LastResultViewModel& results, AppContext& ctx,
                                           QSizeF screen, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TimerThirteenHistory"));
    setAttribute(Qt::WA_TranslucentBackground);
    const double W = screen.width(), H = screen.height();
    const Timer36Look& look = controller.variant().look;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(W * L::gapW));

    // Created without a parent; adding it to the row, which is already installed on this panel,
    // makes the panel its owner.
    column_ = new Timer36ResultsColumn(controller, results, screen);
    row->addWidget(column_, 0, Qt::AlignTop);

    box_ = new Timer36ResultBox(controller, results, ctx.timers, screen);
    row->addWidget(box_, 0, Qt::AlignTop);

    // MIN/MAX lines (or an empty box) with the rules button under them.
    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    if (look.minMaxTexts) {
        TextStyle style;
        style.color = kMinMaxYellow;
        style.size = W * L::minMaxTextW;
        style.weight = 900;
        style.letterSpacing = 1.5;
        style.alignment = Qt::AlignCenter;
        auto* minMax = new TextWidget(
            QStringLiteral("MIN- Play\nIN 1   OUT 10\nMAX- Play\nIN 5000, OUT 50000"), style);
        minMax->setObjectName(QStringLiteral("minMax"));
        minMax->setFixedSize(QSizeF(W * L::minMaxW, H * L::minMaxH).toSize());
        middle->addWidget(minMax, 0, Qt::AlignHCenter);
    } else {
        auto* empty = new QWidget;
        empty->setFixedSize(QSizeF(W * L::emptyBoxW, H * L::emptyBoxH).toSize());
        middle->addWidget(empty, 0, Qt::AlignHCenter);
    }
    // The button keeps its own copy of the route, while ctx is held by reference and must outlive
    // the panel.
    const QString rulesRoute = look.rulesRoute;
    auto* rules = new ImageButton(QStringLiteral("assets/timer_36/rules_btn.png"),
                                  [&ctx, rulesRoute] { ctx.navigator.pushNamed(rulesRoute); });
    rules->setObjectName(QStringLiteral("rules"));
    // Both sides are shares of the width, so the picture keeps its proportions on any screen: 288
    // x 38 for Divi 36 at a width of 1920.
    rules->setFixedSize(QSizeF(W * look.rulesButtonW, W * L::rulesHW).toSize());
    rules_ = rules;
    middle->addWidget(rules, 0, Qt::AlignHCenter);
    middle->addStretch(1);
    // Joining the row also hands the middle column's widgets to this panel as their parent.
    row->addLayout(middle);

    number_ = new Timer36WinningNumber(controller, screen);
    row->addWidget(number_, 0, Qt::AlignTop);
    // Spare width gathers here at the right end instead of spreading the parts apart.
    row->addStretch(1);
    // Only the items take taps; between and under them the board below answers (Zevar 36's
    // board reaches up under the panel).
    new ChildrenMask(*this);
}

}  // namespace kavra
