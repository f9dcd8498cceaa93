/*
 * Builds the roulette table screen and keeps it in step with the game. The constructor makes the
 * widgets, connects the controller, the results and the profile to one refresh(), and then runs it
 * once, so that a change in any of the three rereads the figures from their source. The first show
 * lays the table out, starts the inactivity timer and connects to the server; later resizes only
 * lay it out again. Taps and keys go to the controller, which holds the round's state, and the
 * texts here are derived from it. Presses are also watched through an application-wide event
 * filter that restarts the inactivity timer, and the destructor undoes the filter, the timers, the
 * connection and the sound.
 */
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/games/common/live_banner.h"

#include "app/games/common/exit_popup.h"
#include "app/games/common/spot_names.h"
#include "app/games/common/table_keys.h"
#include "app/games/roulette/roulette_game_history.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_look.h"
#include "app/games/roulette/roulette_screen_layouter.h"
#include "app/games/roulette/roulette_spot_names.h"
#include "app/games/roulette/roulette_tables.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/roulette/roulette_wheel_popup.h"
#include "app/games/roulette/roulette_wheel_spins.h"
#include "app/session/profile_view_model.h"
#include "app/session/session_expired_dialog.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/navigator.h"
#include "app/shell/no_internet_screen.h"
#include "app/shell/typed_registry.h"
#include "ui/focus_navigation.h"
#include "ui/gif_widget.h"
#include "ui/image_widget.h"
#include "ui/keyboard_focus.h"
#include "ui/paint/opaque_picture.h"
#include "ui/screen_metrics.h"
#include "ui/shown_text.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kavra {

using namespace roulette;

namespace {

using L = RouletteLook;

const QColor kNeonGreen(0x39, 0xFF, 0x14);
const QColor kLightGreen(0x90, 0xEE, 0x90);

// The message constants are byte strings; decoding them as UTF-8 keeps characters outside ASCII
// intact.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The table's two faces: the large labels and numbers in the one, the buttons, the total and
// the messages in the other.
const char* kNumbersFace = "Aclonica";
const char* kButtonsFace = "Poppins";

// The common maker of the screen's captions and figures. The parent owns the label, and the caller
// still has to place it or let layoutBands() stretch it over the parent.
QLabel* label(QWidget* parent, int px, int weight, QColor colour,
              Qt::Alignment align = Qt::AlignCenter, const char* face = kButtonsFace) {
    auto* l = new QLabel(parent);
    // Some of these show the server's words: they are text, never markup.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setFamily(QString::fromLatin1(face));
    // A size below the least readable one is raised to it, which matters where the size is
    // computed from the screen's width.
    f.setPixelSize(std::max(L::leastText, px));
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setAlignment(align);
    // Without this the caption would take the press that belongs to the button beneath it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// The stage's background picture, stretched over it: scaled once for the stage's size, and then
// only the exposed part copied.
class Stage : public QWidget {
public:
    // Qt does not clear an opaque widget before painting, so paintEvent() has to cover every pixel
    // of the exposed region, or old pixels would stay.
    explicit Stage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        background_.paint(p, *this, e->region());
    }

private:
    paint::StretchedBackground background_{QStringLiteral("assets/roulette/background_first.png"),
                                           QColor(0x10, 0x08, 0x20)};
};

// The amber information icon of the history button, painted (a font need not have the glyph):
// a disc with the "i" cut out of it.
class InfoIcon : public QWidget {
public:
    explicit InfoIcon(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // All measures are fractions of the disc's diameter d, so the icon scales as one. With d = 20
    // the stem is 2.8 wide and runs from 8.4 to 15.2 below the top, while the dot is centred at
    // 5.2 with a radius of about 1.7, which leaves a gap of about 1.5 between dot and stem.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double d = std::min(width(), height());
        // In a box that is not square the disc is centred along the longer side.
        const QRectF box((width() - d) / 2, (height() - d) / 2, d, d);
        QPainterPath disc;
        disc.addEllipse(box);
        QPainterPath letter;
        const double stemW = d * 0.14;
        letter.addRect(QRectF(box.center().x() - stemW / 2, box.top() + d * 0.42, stemW, d * 0.34));
        letter.addEllipse(box.center() - QPointF(0, d * 0.24), stemW * 0.62, stemW * 0.62);
        // The letter is taken out of the disc rather than painted over it, so the button's own
        // picture shows through the "i".
        p.fillPath(disc.subtracted(letter), QColor(0xFF, 0xC1, 0x07));
    }
};

// A picture with a text on it that runs an action when tapped.
ImageWidget* textButton(const QString& asset, const QString& caption, int px,
                        std::function<void()> onTap, QWidget* parent, QLabel** labelOut = nullptr) {
    // The action is moved into the button, so whatever the action captures must stay valid as long
    // as the button can be tapped.
    auto* b = new ImageButton(asset, std::move(onTap), parent);
    auto* l = label(b, px, QFont::Bold, Qt::white);
    l->setText(caption);
    // fitClearCaptions() finds the label by this name, so renaming it would leave that lookup with
    // a null pointer.
    l->setObjectName(QStringLiteral("caption"));
    // Asked for only where the caption changes later, as it does on "Bet Ok"; the other captions
    // are set once.
    if (labelOut) *labelOut = l;
    return b;
}

// The parent's rect() starts at 0,0, which is what a child's geometry is measured from, so the
// parent's own position plays no part.
void fill(QWidget* child, QWidget* parent) {
    child->setGeometry(parent->rect());
}

}  // namespace

RouletteWheel::RouletteWheel(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      controller_(ctx.states.get<RouletteWheelController>()),
      results_(ctx.states.get<RouletteLastResultViewModel>()),
      profile_(ctx.states.get<ProfileViewModel>()) {
    setObjectName(QStringLiteral("RouletteWheel"));
    // Comes before the connections and the key set-up, since refresh() and setUpKeys() use the
    // widgets without testing them for null.
    build();
    new games::LiveBanner(controller_, stage_);
    connect(&controller_, &RouletteWheelController::changed, this, &RouletteWheel::refresh);
    connect(&controller_, &RouletteWheelController::messageBar, this,
            [this](const QString& m, int ms) { showMessageBar(m, ms, QColor(0x32, 0x32, 0x32)); });
    connect(&results_, &RouletteLastResultViewModel::changed, this, &RouletteWheel::refresh);
    connect(&profile_, &ProfileViewModel::changed, this, &RouletteWheel::refresh);
    // One touch detector over the whole screen: every press restarts the inactivity timer and
    // goes on to the control beneath.
    qApp->installEventFilter(this);
    setUpKeys();
    refresh();
}

// Gives the controls their keyboard focus and spoken names, the Tab order and the shortcut keys.
// It needs the widgets from build().
void RouletteWheel::setUpKeys() {
    KeyboardFocus::makeControl(confirm_, confirmText());
    KeyboardFocus::makeControl(cancel_, QStringLiteral("Cancel Bet"));
    KeyboardFocus::makeControl(specificCancel_, QStringLiteral("Specific Cancel Bet"));
    KeyboardFocus::makeControl(leave_, QStringLiteral("Leave Table"));
    KeyboardFocus::makeControl(historyButton_, QStringLiteral("History"));
    auto* chipKeys = new ArrowFocusGroup(this);
    for (int i = 0; i < chips_.size(); ++i) {
        // Button i and coins()[i] are the same chip, because buildLeftColumn() adds one button per
        // coin in that order. Every loop that pairs the two relies on it.
        KeyboardFocus::makeControl(chips_[i],
                                   QStringLiteral("Chip %1").arg(coins()[size_t(i)].value),
                                   QAccessible::RadioButton);
        chipKeys->add(chips_[i]);
    }
    // The stake is looked up when the name is asked for, so the spoken name follows the bets as
    // they are then.
    board_->setSpotNamer([this](const games::BoardLayouter::Spot& spot) {
        return games::withStake(rouletteSpotName(spot.code), controller_.bets(), spot.code);
    });
    KeyboardFocus::setInitialFocus(board_);
    // Tab reads the table as it is laid out: the chips, the board, then the buttons.
    QWidget* order[] = {chips_.isEmpty() ? nullptr : chips_.back(),
                        board_,
                        confirm_,
                        cancel_,
                        specificCancel_,
                        leave_,
                        historyButton_};
    // Links each neighbour to the next. With no chips the first entry is null, its pair is
    // skipped, and the chain begins at the board.
    for (size_t i = 1; i < std::size(order); ++i)
        if (order[i - 1] && order[i]) setTabOrder(order[i - 1], order[i]);

    games::TableKeys::Chips chips;
    chips.count = [this] { return static_cast<int>(chips_.size()); };
    // Gives the index of the selected chip, or -1 when the controller's value matches no coin.
    chips.selected = [this] {
        for (size_t i = 0; i < coins().size(); ++i)
            if (coins()[i].value == controller_.selectedChip()) return static_cast<int>(i);
        return -1;
    };
    // Goes through the chip's button rather than straight to the controller, so that the key and
    // the tap share one path.
    chips.pick = [this](int index) { KeyboardFocus::tap(chips_[index]); };
    auto* keys = new games::TableKeys(this, std::move(chips));
    keys->addButton(Qt::Key_B, [this] { return confirm_; });
    keys->addButton(Qt::Key_C, [this] { return cancel_; });
    // Backspace takes the last chip back, as "Specific Cancel Bet" does.
    keys->addButton(Qt::Key_Backspace, [this] { return specificCancel_; });
    keys->addButton(Qt::Key_H, [this] { return historyButton_; });
    keys->addButton(Qt::Key_L, [this] { return leave_; });
}

RouletteWheel::~RouletteWheel() {
    // Taken off first, so that events sent during the teardown no longer arrive in eventFilter().
    qApp->removeEventFilter(this);
    // Closing: the timer ends, the connection closes and every sound stops.
    controller_.stopInactivity();
    // A pending hide would touch the message bar, which is about to be destroyed with the screen.
    ctx_.timers.cancel(barTimer_);
    // The leave questions also disconnect before they navigate away, so on that path this is a
    // second call and the controller has to accept it.
    controller_.disConnectToServer();
    ctx_.audio.stopAudio();
}

// The size the layout is computed for. While the metrics have no positive width and height, the
// widget's own size stands in.
QSizeF RouletteWheel::screen() const {
    const ScreenMetrics& m = screenMetrics();
    if (m.width > 0 && m.height > 0) return {m.width, m.height};
    return QSizeF(size());
}

void RouletteWheel::build() {
    // Made in the order they stack, bottom first; laid out in layoutBands().
    stage_ = new Stage(this);
    // Made after the stage and before the layers of buildLayers(), so it stacks between them.
    gate_ = new ConnectivityGate(ctx_, stage_, ConnectivityGate::Offline::Panel, this);
    title_ = new GifWidget(QStringLiteral("assets/roulette/fun.gif"), stage_);
    buildLeftColumn();
    buildRightColumn();
    board_ = new RouletteWheelBoard(controller_, ctx_, screen(), stage_);
    connect(board_, &RouletteWheelBoard::historyRequested, this, &RouletteWheel::openHistory);
    buildBottomBand();
    buildLayers();
}

void RouletteWheel::buildLeftColumn() {
    // The balance, the timer, the chips; and the wheel picture beside them.
    const double W = screen().width();
    balanceBox_ = new GifWidget(QStringLiteral("assets/score_hd.gif"), stage_);
    // The size is a share of the screen's width plus a constant, taken when the label is made.
    balance_ = label(balanceBox_, int(L::balanceTextW * W) + L::balanceTextPlus, QFont::Bold,
                     Qt::white, Qt::AlignCenter, kNumbersFace);
    timerBox_ = new ImageWidget(QStringLiteral("assets/roulette/noblink.png"), stage_);
    timer_ = new TimerBlinkBackground(ctx_.timers, timerBox_);
    chipTray_ = new QWidget(stage_);
    for (const Chip& chip : coins()) {
        // The lambda keeps the number itself, so a later tap does not depend on the loop's
        // reference.
        const int value = chip.value;
        chips_ << new ImageButton(
            chip.image, [this, value] { tapChip(value); }, chipTray_);
    }
    machine_ = new ImageWidget(QStringLiteral("assets/roulette/raulette_machine_num.png"), stage_,
                               ImageWidget::Fit::Contain);
    // Presses on the picture fall through to what lies under it.
    machine_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RouletteWheel::buildRightColumn() {
    // The winner box, the results strip, "Bet Ok" and the two clear buttons.
    winnerBox_ = new GifWidget(QStringLiteral("assets/winner.gif"), stage_);
    winner_ =
        label(winnerBox_, L::winnerText, QFont::Black, kLightGreen, Qt::AlignCenter, kNumbersFace);
    resultsBox_ =
        new ImageWidget(QStringLiteral("assets/roulette/extra_box_uppre_design.png"), stage_);
    results_strip_ =
        label(resultsBox_, L::resultsText, QFont::Bold, Qt::white, Qt::AlignCenter, kNumbersFace);
    // Overrides the plain text set by label(), because refresh() colours and sizes each result
    // with markup. This is why each result has to be escaped there.
    results_strip_->setTextFormat(Qt::RichText);
    // Its label is kept, as refresh() switches the caption between "Bet Ok" and "Bet Accepted".
    confirm_ = textButton(
        QStringLiteral("assets/roulette/extra_box_right_design.png"), QStringLiteral("Bet Ok"),
        L::confirmText, [this] { tapConfirm(); }, stage_, &confirmLabel_);
    cancel_ = textButton(
        QStringLiteral("assets/roulette/no_designe.png"), QStringLiteral("Cancel Bet"),
        L::clearText, [this] { tapCancelBet(); }, stage_);
    specificCancel_ = textButton(
        QStringLiteral("assets/roulette/no_designe.png"), QStringLiteral("Specific Cancel Bet"),
        L::clearText, [this] { tapSpecificCancelBet(); }, stage_);
}

void RouletteWheel::buildBottomBand() {
    totalBox_ =
        new ImageWidget(QStringLiteral("assets/roulette/extra_box_left_design.png"), stage_);
    total_ = label(totalBox_, L::totalText, QFont::Bold, Qt::white);
    minimumBox_ =
        new ImageWidget(QStringLiteral("assets/roulette/extra_box_lower_design.png"), stage_);
    // The message line also carries the captions: off the board, over the table's own words.
    minimumBox_->setObjectName(QStringLiteral("captionPlace"));
    auto* minimum = label(minimumBox_, L::minimumText, QFont::Normal, kNeonGreen);
    minimum->setObjectName(QStringLiteral("caption"));
    minimum->setText(QStringLiteral("Please Bet to start Game . Minimum Bet = 1"));
    leave_ = textButton(
        QStringLiteral("assets/roulette/no_designe.png"), QStringLiteral("Leave Table"),
        L::leaveText, [this] { tapLeaveTable(); }, stage_);
}

void RouletteWheel::buildLayers() {
    // Above the stage: the history button, then the pop-up, then the message bar.
    auto* history = new ImageButton(
        QStringLiteral("assets/timer_36/game_history.png"), [this] { openHistory(); }, this);
    history->setCornerRadius(L::historyCornerRadius);
    historyIcon_ = new InfoIcon(history);
    historyText_ =
        label(history, L::historyText, QFont::Bold, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    historyText_->setText(QStringLiteral("HISTORY"));
    historyText_->setObjectName(QStringLiteral("caption"));
    historyButton_ = history;

    popUp_ = new RouletteWheelPopUp(controller_, ctx_.timers, stage_, anim::steadyClock(), this);
    // The pop-up spans the whole screen when shown; without this it would swallow the presses
    // meant for the table.
    popUp_->setAttribute(Qt::WA_TransparentForMouseEvents);
    messageBar_ = label(this, L::messageText, QFont::Bold, Qt::white);
    // Needed for the palette's window colour, which showMessageBar() sets for each message, to be
    // painted at all.
    messageBar_->setAutoFillBackground(true);
    messageBar_->hide();
}

// Computes every rectangle in one go and then applies them. Widgets whose size depends on
// another's come after it, so the order of the steps matters.
void RouletteWheel::layoutBands() {
    const QSizeF wh = screen();
    // The board sizes itself for the screen; the layout centres it.
    board_->setScreen(wh);
    const RouletteScreenLayout l = RouletteScreenLayout::of(
        {wh, size(), int(chips_.size()), board_->width(),
         QFontMetrics(historyText_->font()).horizontalAdvance(historyText_->text())});
    gate_->setGeometry(rect());
    stage_->setGeometry(rect());
    // Sets a widget's geometry and stretches its captions over it. Only direct child labels are
    // touched: a deeper one is measured from another parent, and this rectangle would misplace it.
    const auto place = [](QWidget* w, const QRect& r) {
        w->setGeometry(r);
        for (auto* c : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) fill(c, w);
    };
    place(title_, l.title);
    place(balanceBox_, l.balanceBox);
    place(timerBox_, l.timerBox);
    timer_->setGeometry(timerBox_->rect());
    timer_->setScreen(wh);
    place(chipTray_, l.chipTray);
    for (int i = 0; i < chips_.size(); ++i) chips_[i]->setGeometry(l.chips[size_t(i)]);
    place(machine_, l.machine);
    place(winnerBox_, l.winnerBox);
    place(resultsBox_, l.resultsBox);
    place(confirm_, l.confirm);
    place(cancel_, l.cancel);
    place(specificCancel_, l.specificCancel);
    // Reads the new width of the longer button, so it has to follow the placing of both.
    fitClearCaptions();
    board_->move(l.board);
    place(totalBox_, l.totalBox);
    place(minimumBox_, l.minimumBox);
    place(leave_, l.leave);

    // Layers.
    place(historyButton_, l.historyButton);
    historyIcon_->setGeometry(l.historyIcon);
    // place() has just stretched this label over the whole button; its own rectangle must be set
    // afterwards, or it would be lost.
    historyText_->setGeometry(l.historyText);
    // Each raise() puts a widget on top of its siblings, so the order of the three calls is the
    // stacking order: history button, pop-up, message bar.
    historyButton_->raise();
    popUp_->setScreen(wh);
    popUp_->setGeometry(rect());
    popUp_->raise();
    messageBar_->setGeometry(l.messageBar);
    messageBar_->raise();
}

void RouletteWheel::fitClearCaptions() {
    // The two clear buttons read in one size: the longer label's, where it must shrink to fit.
    QLabel* longer = specificCancel_->findChild<QLabel*>(QStringLiteral("caption"));
    QLabel* shorter = cancel_->findChild<QLabel*>(QStringLiteral("caption"));
    QFont f = longer->font();
    // Starts from the full size each time, so that the captions grow back when the buttons become
    // wider.
    f.setPixelSize(RouletteLook::clearText);
    // Shrinks by one pixel until the longer caption fits inside the inset, and stops at the least
    // size even if it is still too wide.
    while (f.pixelSize() > RouletteLook::leastText &&
           QFontMetrics(f).horizontalAdvance(longer->text()) >
               specificCancel_->width() - RouletteLook::clearTextInset)
        f.setPixelSize(f.pixelSize() - 1);
    longer->setFont(f);
    shorter->setFont(f);
}

void RouletteWheel::resizeEvent(QResizeEvent*) {
    layoutBands();
}

// Qt sends a show event each time the screen reappears; the flag keeps a later one from connecting
// again.
void RouletteWheel::showEvent(QShowEvent*) {
    if (opened_) return;
    opened_ = true;
    layoutBands();
    resetTimer();
    // Opening the channel also asks for the last result: the game number and the strip.
    controller_.connectToServer(ctx_);
}

// Installed on the application, so it sees the events of every widget, and it counts only those
// aimed at this screen or its descendants. It returns the base result, which is false, so the
// event still reaches its target.
bool RouletteWheel::eventFilter(QObject* watched, QEvent* event) {
    // A key is the player's touch too.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin ||
        event->type() == QEvent::KeyPress) {
        // Events also arrive for objects that are not widgets, such as the window; the cast gives
        // null there and they are skipped.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) touched();
    }
    return QWidget::eventFilter(watched, event);
}

void RouletteWheel::touched() {
    resetTimer();
}

void RouletteWheel::resetTimer() {
    // The table's one inactivity timer, owned by this screen: it ends with the visit.
    controller_.restartInactivity(kInactivityMs, this, [this] { handleSessionTimeout(); });
}

bool RouletteWheel::inactivityTimerRunning() const {
    return controller_.inactivityTimerRunning();
}

void RouletteWheel::handleSessionTimeout() {
    // The time may run out once the screen has left the navigator's stack; no dialog is opened
    // then.
    if (!ctx_.navigator.isOnStack(this)) return;
    SessionExpired::open(ctx_);
}

// Rewrites everything from the current state, whichever source changed, so it can run any number
// of times. The labels are set before the spoken names that read them back, and the pop-up is told
// last.
void RouletteWheel::refresh() {
    const int seconds = controller_.timerBetTime();
    const int status = controller_.timerStatus();
    balance_->setText(profile_.wallet().text());
    timer_->setTick(seconds, status);
    for (int i = 0; i < chips_.size(); ++i) {
        const Chip& chip = coins()[size_t(i)];
        chips_[i]->setAsset(controller_.selectedChip() == chip.value ? chip.selectedImage
                                                                     : chip.image);
    }
    // The wheel picture and the two clear buttons belong to the betting phase, status 1, and are
    // hidden in any other.
    const bool betting = status == 1;
    machine_->setVisible(betting);
    cancel_->setVisible(betting);
    specificCancel_->setVisible(betting);
    winner_->setText(results_.winnerText());

    QStringList cells;
    const QStringList shown = resultsShown();
    for (int i = 0; i < shown.size(); ++i) {
        // The list runs from oldest to newest, so the last entry gets the larger, heavier text.
        const bool newest = i == shown.size() - 1;
        const QColor c = RouletteWheelController::getColorFromResult(shown[i], wheelNumbers());
        // The result's own text is filled in last, so a "%1" inside it cannot be taken for a
        // placeholder by a later arg(), and it is escaped so that it cannot act as markup.
        cells << QStringLiteral("<span style='color:%1;font-size:%2px;font-weight:%3'>%4</span>")
                     .arg(c.name())
                     .arg(newest ? L::newestResultText : L::resultsText)
                     .arg(newest ? L::newestResultWeight : L::resultsWeight)
                     .arg(shownText(shown[i]).toHtmlEscaped());
    }
    // Rich text folds ordinary spaces into one; non-breaking ones keep the gap between results.
    results_strip_->setText(cells.join(QStringLiteral("&nbsp;&nbsp;")));
    confirmLabel_->setText(confirmText());
    total_->setText(totalText());
    // What a screen reader reads of the table's figures, kept with what they show.
    KeyboardFocus::nameFigure(balanceBox_, QStringLiteral("Balance ") + balance_->text());
    // The seconds are read out only while betting is open; in other phases the same box is
    // announced as waiting.
    KeyboardFocus::nameFigure(timerBox_, status == 1 ? QStringLiteral("Time left %1").arg(seconds)
                                                     : QStringLiteral("Waiting"));
    KeyboardFocus::nameFigure(resultsBox_,
                              QStringLiteral("Last results ") + shown.join(QStringLiteral(", ")));
    // Gives a screen reader the bare numbers instead of the markup in the label.
    results_strip_->setAccessibleName(shown.join(QStringLiteral(", ")));
    KeyboardFocus::nameFigure(winnerBox_, QStringLiteral("Last win") + winner_->text());
    confirm_->setAccessibleName(confirmText());
    for (int i = 0; i < chips_.size(); ++i)
        KeyboardFocus::setChecked(chips_[i],
                                  controller_.selectedChip() == coins()[size_t(i)].value);
    // Sent on every refresh, mostly with an unchanged answer. With status 2, 10 seconds gives true
    // and both 11 and 0 give false, so the pop-up is dismissed when the count reaches 0.
    popUp_->setWanted(RouletteWheelPopUp::shownAt(seconds, status));
    // Comes after the stage's widgets have been updated, so that a fresh copy of the stage holds
    // the new figures.
    popUp_->stageChanged();
}

// Gives null when no coin has this value.
QWidget* RouletteWheel::chipButton(int value) const {
    for (int i = 0; i < chips_.size(); ++i)
        if (coins()[size_t(i)].value == value) return chips_[i];
    return nullptr;
}

QWidget* RouletteWheel::leaveButton() const {
    return leave_;
}

QWidget* RouletteWheel::confirmButton() const {
    return confirm_;
}

QString RouletteWheel::confirmText() const {
    return controller_.betsConfirmed() ? QStringLiteral("Bet Accepted") : QStringLiteral("Bet Ok");
}

QString RouletteWheel::totalText() const {
    return QStringLiteral("Total Bet: ") + QString::number(controller_.totalBet());
}

QString RouletteWheel::balanceText() const {
    return balance_->text();
}

QString RouletteWheel::winnerText() const {
    return winner_->text();
}

QStringList RouletteWheel::resultsShown() const {
    const auto& all = results_.lastResults();
    QStringList out;
    // Keeps the last five: of 8 results it starts at index 3 and takes 3 to 7, and of 3 it starts
    // at 0. The test also guards the unsigned subtraction, which would wrap round below five.
    const size_t from = all.size() > 5 ? all.size() - 5 : 0;
    for (size_t i = from; i < all.size(); ++i) out << all[i].numberText();
    return out;
}

bool RouletteWheel::clearButtonsShown() const {
    // isHidden() tells whether the button itself was hidden, so the answer also holds while the
    // whole screen is not on display.
    return !cancel_->isHidden() && !specificCancel_->isHidden();
}

bool RouletteWheel::machinePictureShown() const {
    return !machine_->isHidden();
}

QString RouletteWheel::messageBarText() const {
    // The bar keeps its last text after it is hidden, so the text alone would not tell whether a
    // message is up.
    return messageBar_->isHidden() ? QString() : messageBar_->text();
}

// Shows one message at a time; a new one replaces the text, the colour and the remaining time of
// the one before.
void RouletteWheel::showMessageBar(const QString& message, int ms, QColor colour) {
    QPalette pal = messageBar_->palette();
    pal.setColor(QPalette::Window, colour);
    messageBar_->setPalette(pal);
    messageBar_->setText(shownText(message));
    messageBar_->show();
    messageBar_->raise();
    // Drops the earlier message's hide. Otherwise a 3000 ms message followed 2000 ms later by
    // another of 3000 ms would hide the second after only 1000 ms.
    ctx_.timers.cancel(barTimer_);
    barTimer_ = ctx_.timers.after(ms, this, [this] {
        // The timer has fired, so its id is forgotten and no later cancel() is given a spent one.
        barTimer_ = 0;
        messageBar_->hide();
    });
}

// --- the buttons -------------------------------------------------------------------------------

void RouletteWheel::tapChip(int value) {
    ctx_.audio.playSpinMusic(text(msg::kChipSound));
    controller_.setBetValue(value);
}

void RouletteWheel::tapConfirm() {
    // Once the bets are accepted, further taps do nothing and the bets are not sent twice.
    if (controller_.betsConfirmed()) return;
    controller_.submitBets(ctx_);
}

void RouletteWheel::tapCancelBet() {
    // At exactly the locked value the cancel is already refused; the time has to be above it. The
    // refusal is both shown and spoken.
    if (controller_.timerBetTime() > RouletteWheelController::kLockedAtOrBelow)
        return controller_.clearAll(ctx_);
    showMessageBar(text(msg::kNoCancelLate), kRedBarMs, Qt::red);
    ctx_.audio.speakMessage(text(msg::kNoCancelLate));
}

void RouletteWheel::tapSpecificCancelBet() {
    // The same time limit as for "Cancel Bet", but only the last bet is taken back.
    if (controller_.timerBetTime() > RouletteWheelController::kLockedAtOrBelow)
        return controller_.clearLastBet(ctx_);
    showMessageBar(text(msg::kNoCancelLate), kRedBarMs, Qt::red);
    ctx_.audio.speakMessage(text(msg::kNoCancelLate));
}

void RouletteWheel::openHistory() {
    auto* panel = new RouletteGameHistory(ctx_);
    DialogOptions o;
    o.barrier = Barrier::Dimmed;
    o.dismissible = true;
    ctx_.navigator.openDialog(panel, o);
}

void RouletteWheel::refuseLeaving() {
    // Only spoken, with no message bar, unlike a late cancel.
    ctx_.audio.speakMessage(text(msg::kCantLeave));
}

games::ExitPopUpLook RouletteWheel::exitLook() {
    games::ExitPopUpLook look;
    look.message = QStringLiteral("Are you sure you want to\ngo to Lobby?");
    look.textSize = L::exitTextSize;
    look.background = QStringLiteral("assets/timer_36/close_bg.png");
    look.yesPicture = QStringLiteral("assets/timer_36/yes_btn.png");
    look.noPicture = QStringLiteral("assets/timer_36/no_btn.png");
    // The width is worked out from the screen metrics, while the height is a fixed constant.
    look.buttonSize = QSize(screenMetrics().wi(L::exitButtonW), L::exitButtonH);
    return look;
}

// Opens the question and remembers it. The callback runs only on "Yes" and has to close the dialog
// itself, as both callers do.
void RouletteWheel::confirmLeaving(std::function<void()> onYes) {
    // One question at a time. A dialog closed by "No" is deleted later, so what counts is
    // whether it is still open, not whether it still exists.
    if (exitDialog_ && ctx_.navigator.dialogs().contains(exitDialog_.data())) return;
    exitDialog_ = games::ExitPopUp::open(ctx_, exitLook(), std::move(onYes));
    controller_.leaveQuestionOpened(qobject_cast<games::ExitPopUp*>(exitDialog_.data()));
}

bool RouletteWheel::onBackRequested() {
    // The back action never leaves by itself; it keeps the round's bets in the controller.
    if (controller_.timerStatus() == 1 && controller_.timerBetTime() <= 35) {
        refuseLeaving();
        return true;
    }
    // The answer can come after the screen is gone; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<RouletteWheel> self(this);
    // The lambda refers to the context itself through this reference, so it can still be used
    // after this function has returned.
    AppContext& ctx = ctx_;
    confirmLeaving([self, &ctx] {
        if (!self) return;
        self->controller_.disConnectToServer();
        ctx.audio.stopAudio();
        if (self->exitDialog_) ctx.navigator.closeDialog(self->exitDialog_);
        // Left to the end, as navigating away can remove this screen; nothing after it touches
        // self.
        ctx.navigator.pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
    });
    return true;
}

void RouletteWheel::tapLeaveTable() {
    // A different limit from the back action: with status 1 and 20 seconds left the button asks
    // the question, while back refuses. Status 2 is refused here whatever the time.
    if (controller_.timerBetTime() <= 5 || controller_.timerStatus() == 2) return refuseLeaving();
    QPointer<RouletteWheel> self(this);
    AppContext& ctx = ctx_;
    confirmLeaving([self, &ctx] {
        if (!self) return;
        // The connection is closed before the unsent chips are given back. The sounds are not
        // stopped here as they are on the back path; the destructor does that.
        self->controller_.disConnectToServer();
        // Leaving by the button returns the round's unsent bets to the balance.
        self->controller_.leaveWithUnsentChips();
        if (self->exitDialog_) ctx.navigator.closeDialog(self->exitDialog_);
        ctx.navigator.pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
    });
}

}  // namespace kavra
