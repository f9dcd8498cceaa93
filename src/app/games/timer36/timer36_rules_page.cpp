/*
 * Builds a static, scrollable page of game rules over a full-page picture, with a button that
 * leaves it. The constructor does all the building: it reads the screen metrics once, derives
 * pixel sizes from them as fractions, and fills a text column from the constants below. No later
 * step lays the page out again for new metrics. Painting supplies only the backdrop, so the scroll
 * area and its contents have to stay transparent. The widgets belong to the page through Qt's
 * parent tree and are deleted with it.
 */
#include "app/games/timer36/timer36_rules_page.h"

#include "app/games/timer36/timer36_screen_look.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "ui/box_button.h"
#include "ui/image_widget.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavra {

namespace {

using L = Timer36ScreenLook::Rules;
// The value reads as alpha, red, green, blue; the leading FF makes the colour opaque.
const QColor kHeading = QColor::fromRgba(0xFFDE8E00);
const QColor kBackFill = QColor::fromRgba(0xFFCD8500);

// These texts are decoded with fromLatin1, so a character outside Latin-1 would come out garbled.
const char* kIntro =
    "The goal of the Tivra36 Mini Timer game is to make a  gamble on the result of a ball spin "
    "around a wheel, which is divided into Tivra36 Timer sections, Each Tivra36 Mini Timer "
    "section has a precise number and a specific color. You can play on a particular number "
    "being landed on by the ball, or that it will be odd or even, or downfall within a column of "
    "figures on the Tivra36 Mini 36 Timer layout.";
const char* kCategories =
    "There are 2 categories of Tivra36 Mini Timer Play that you can put, and you may do so in "
    "whatever combination or arrangement you wish.\nThese two types of Tivra36 Mini Timer play "
    "include:";
const char* kInside =
    "Tivra36 Mini Timer inside play- Tivra36 Mini Timer inside play are the figures on the "
    "internal area of the Tivra36  Mini Timer table layout, where you play for each particular "
    "number.";
const char* kOutside =
    "Tivra36 Mini Timer outside play- Around the outside of the board lie a figure of other "
    "playing alternatives, and those are collectively referred to as Tivra36 Mini Timer outside "
    "play.";
const char* kWinners =
    "The winners are those play that are on or around the number that comes up. Also the play "
    "on the outside of the layout win if the winning number is represented";

// Left column and right column of the table, for a stake of 10. The amounts are strings shown as
// written, which keeps the trailing zero of "116.60"; nothing computes them here, so a changed
// payout must be edited by hand.
const std::pair<const char*, const char*> kPayouts[] = {
    {"10 placed on a number only, called a straight-up play, player get", "350"},
    {"10 placed in between Two numbers, called split play, player gets", "175"},
    {"10 placed in between Three-numbers called street play, player gets", "116.60"},
    {"10 placed in between four-numbers, called corner play,player gets", "87.50"},
    {"10 placed on the outside dozen or column, player gets", "30"},
    {"10 placed on Six-numbers, players gets", "58.30"},
    {"10 placed on Even/odd or red/black, player gets", "58.30"},
};

// A table cell with a white border.
QWidget* cell(const QString& text, const TextStyle& style) {
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("cell"));
    // A plain QWidget needs this attribute to paint its style sheet's background and border.
    frame->setAttribute(Qt::WA_StyledBackground);
    // The #cell selector keeps the border on the frame; a bare rule would cascade to the text
    // inside as well.
    frame->setStyleSheet(QStringLiteral("#cell { border: 1px solid white; }"));
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(6, 4, 6, 4);
    box->addWidget(new TextWidget(text, style));
    return frame;
}

}  // namespace

Timer36RulesPage::Timer36RulesPage(AppContext& ctx, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Timer36Rules"));
    const ScreenMetrics& m = screenMetrics();
    // Each side falls back on its own when its metric is zero or less, since otherwise the sizes
    // derived from it would collapse to nothing.
    const double W = m.width > 0 ? m.width : 1920, H = m.height > 0 ? m.height : 1080;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(int(W * L::marginW), int(H * L::marginH), int(W * L::marginW),
                             int(H * L::marginH));

    TextStyle backStyle;
    backStyle.family = QStringLiteral("lora_bold");
    backStyle.size = H * L::backTextH;
    backStyle.alignment = Qt::AlignCenter;
    BoxButton::Look backLook;
    backLook.fill = kBackFill;
    backLook.radius = 4;
    // The click handler holds ctx by reference, so the context must outlive this button.
    auto* back =
        new BoxButton(QStringLiteral("Back"), backStyle, backLook, [&ctx] { ctx.navigator.pop(); });
    back->setObjectName(QStringLiteral("back"));
    back->setFixedSize(QSizeF(W * L::backW, H * L::backH).toSize());
    back_ = back;
    page->addWidget(back, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Matches the column and its holder, which share the object name; if either were opaque, it
    // would cover the painted backdrop.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #rulesColumn { background: transparent; }"));
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("rulesColumn"));
    column->setFixedWidth(int(W * L::columnW));
    auto* text = new QVBoxLayout(column);
    text->setSpacing(int(H * L::spacingH));

    TextStyle body;
    body.family = QStringLiteral("lora_semi_bold");
    body.size = W * L::bodyTextW;
    // The other styles are copies, so the family must be set on body before this point to reach
    // them.
    TextStyle intro = body;
    intro.size = W * L::introTextW;
    TextStyle heading = body;
    heading.color = kHeading;
    heading.size = W * L::headingTextW;
    TextStyle cellStyle = body;
    cellStyle.size = W * L::cellTextW;

    text->addWidget(new TextWidget(QString::fromLatin1(kIntro), intro));
    text->addWidget(new TextWidget(QStringLiteral("Payouts:"), heading));
    auto* table = new QWidget;
    table->setFixedWidth(int(W * L::tableW));
    auto* grid = new QGridLayout(table);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // Spare width is shared 3 to 1: a table 1000 pixels wide gives about 750 to the type and 250
    // to the payout, if the contents fit.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->addWidget(cell(QStringLiteral("Type"), heading), 0, 0);
    grid->addWidget(cell(QStringLiteral("Payout"), heading), 0, 1);
    // Row 0 holds the headings, so the seven payouts fill rows 1 to 7.
    int r = 1;
    for (const auto& [type, payout] : kPayouts) {
        grid->addWidget(cell(QString::fromLatin1(type), cellStyle), r, 0);
        grid->addWidget(cell(QString::fromLatin1(payout), cellStyle), r, 1);
        ++r;
    }
    text->addWidget(table);
    text->addWidget(new TextWidget(QString::fromLatin1(kCategories), body));
    for (const char* block : {kInside, kOutside}) {
        auto* b = new TextWidget(QString::fromLatin1(block), body);
        b->setFixedWidth(int(W * L::blockW));
        text->addWidget(b, 0, Qt::AlignRight);
    }
    text->addWidget(new TextWidget(QString::fromLatin1(kWinners), body));
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: white;"));
    text->addWidget(line);
    // When the text is shorter than the view, the spare height gathers here instead of spreading
    // the paragraphs apart.
    text->addStretch(1);

    // The scroll area resizes this holder to the view's width; the stretch before the fixed-width
    // column takes the surplus and pushes the column to the right edge.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("rulesColumn"));
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->addStretch(1);
    holderRow->addWidget(column);
    scroll->setWidget(holder);
    page->addWidget(scroll, 1);
}

// Searches all descendants, so table cells are included, in the order of the object tree rather
// than by screen position.
QStringList Timer36RulesPage::texts() const {
    QStringList out;
    for (const TextWidget* t : findChildren<TextWidget*>()) out << t->text();
    return out;
}

void Timer36RulesPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Black goes down first, so it shows when the picture fails to load or has transparent parts.
    // The picture is stretched to the page without keeping its proportions.
    p.fillRect(rect(), Qt::black);
    const QPixmap bg = loadAssetPixmap(QStringLiteral("assets/timer_36/rules_bg.png"));
    if (!bg.isNull()) p.drawPixmap(rect(), bg);
}

}  // namespace kavra
