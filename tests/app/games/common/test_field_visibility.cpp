// Every field of every table and of the lobby, read from the rendered window: the field alone
// is painted in a key colour (a board's spot over the board's static part, a chip over
// everything the board paints, a widget with all it holds), the window is rendered, and every
// pixel of the field's painted shape must show the key. Whatever lies over the field there
// (another widget, a layer such as the wheel stage, the bottom bar, a message, what the board
// itself paints above it) shows instead. The board-reach test projects the layouter's points;
// this one looks at the picture. The scale comes from the environment (QT_SCALE_FACTOR), so
// each scale runs as its own test program; the sizes are the window's physical pixels.
#include "support/table_screens.h"

#include "app/games/common/board_view.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_top_panel.h"
#include "app/games/timer36/timer36_wheel_stage.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/games/zozerozid/zozerozid_widgets.h"
#include "app/lobby/dashboard_game_card.h"
#include "ui/box_button.h"
#include "ui/gif_widget.h"
#include "ui/image_widget.h"
#include "ui/text_widget.h"
#include "ui/widgets/circular_percent_indicator.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

// No picture of the game uses this colour.
const QColor kKey(0x13, 0xFE, 0x2B);

// The roulette controller's bets, for finding its coins (the board reads them from it).
const games::BetList* t_rouletteBets = nullptr;

// Paints a widget as one flat key and everything it holds as nothing, so that the field shows
// the key wherever the window lets it through.
class KeyPaint final : public QObject {
public:
    KeyPaint(QWidget& field) : field_(field) {
        install(field);
        field.update();
    }
    ~KeyPaint() override {
        for (QWidget* w : watched_)
            if (w) {
                w->removeEventFilter(this);
                w->update();
            }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        if (o == &field_) {
            QPainter p(&field_);
            p.fillRect(field_.rect(), kKey);
        }
        return true;
    }

private:
    void install(QWidget& w) {
        w.installEventFilter(this);
        watched_.push_back(&w);
        for (QWidget* c : w.findChildren<QWidget*>()) {
            c->installEventFilter(this);
            watched_.push_back(c);
        }
    }
    QWidget& field_;
    std::vector<QPointer<QWidget>> watched_;
};

// One field: a name, its painted shape in the window's frame, and how to key it.
struct Field {
    QString name;
    QPainterPath shape;
    std::function<std::unique_ptr<QObject>()> key;  // paints the field in the key until released
};

// Releases a board's key when it goes.
class BoardKey final : public QObject {
public:
    BoardKey(games::BoardView& board, const QPainterPath& shape, games::BoardView::KeyLayer layer)
        : board_(&board) {
        board.setKey(shape, kKey, layer);
        refreshStages();
    }
    ~BoardKey() override {
        if (!board_) return;
        board_->setKey({}, kKey, games::BoardView::KeyLayer::Top);
        refreshStages();
    }

private:
    // The Timer 36 wheel stage keeps a copy of the board under it; it copies the key too.
    void refreshStages() {
        for (auto* stage : board_->window()->findChildren<Timer36WheelStage*>())
            stage->invalidateUnderlay();
    }
    QPointer<games::BoardView> board_;
};

// The widgets a player reads or taps: pictures, buttons, texts, the boxes and cells of the
// tables; not the containers that only hold them, nor the backgrounds behind everything, nor
// the decorations that let taps through to what lies under them.
bool isField(const QWidget& w, const QWidget& window) {
    if (w.isWindow() || !w.isVisibleTo(&window)) return false;
    const QRect r(w.mapTo(&window, QPoint()), w.size());
    if (r.isEmpty() || 2.5 * r.width() * r.height() > window.width() * window.height())
        return false;
    if (qobject_cast<const games::BoardView*>(&w) || qobject_cast<const Timer36WheelStage*>(&w))
        return false;
    if (w.testAttribute(Qt::WA_TransparentForMouseEvents) && !qobject_cast<const TextWidget*>(&w))
        return false;
    return qobject_cast<const ImageWidget*>(&w) || qobject_cast<const BoxButton*>(&w) ||
           qobject_cast<const TextWidget*>(&w) ||
           qobject_cast<const CircularPercentIndicator*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const DashboardGameCard*>(&w) || qobject_cast<const ZozNumberCell*>(&w) ||
           qobject_cast<const ZozLastData*>(&w) || qobject_cast<const CustomContainer*>(&w) ||
           qobject_cast<const BlinkingButton*>(&w) ||
           qobject_cast<const Timer36ResultsColumn*>(&w) ||
           qobject_cast<const Timer36ResultBox*>(&w) ||
           qobject_cast<const Timer36WinningNumber*>(&w);
}

// The topmost widget painted at a window point, also one that lets taps through.
const QWidget* topAt(const QWidget& w, QPoint at) {
    const QObjectList& kids = w.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* c = qobject_cast<const QWidget*>(*it);
        if (!c || c->isWindow() || c->isHidden() || !c->geometry().contains(at)) continue;
        const QWidget* found = topAt(*c, at - c->pos());
        // A layer for notices or dialogs spans everything and paints nothing of its own.
        if (found == c && c->testAttribute(Qt::WA_TransparentForMouseEvents) &&
            c->size() == c->window()->size())
            continue;
        return found;
    }
    return &w;
}

QString nameOf(const QWidget& w) {
    QString n = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty()) n += QLatin1Char(' ') + w.objectName();
    if (const auto* t = qobject_cast<const TextWidget*>(&w))
        if (!t->text().isEmpty()) n += QStringLiteral(" \"%1\"").arg(t->text().left(30));
    if (const auto* i = qobject_cast<const ImageWidget*>(&w)) n += QLatin1Char(' ') + i->asset();
    return n;
}

// The coins on a board, as circles in the board's frame, with the codes they lie on.
std::vector<std::pair<int, QPainterPath>> coinsOf(const games::BoardView& board) {
    std::vector<std::pair<int, QPainterPath>> out;
    const auto circle = [](QPointF c, double d) {
        QPainterPath p;
        p.addEllipse(c, d / 2, d / 2);
        return p;
    };
    if (const auto* t36 = qobject_cast<const Timer36Board*>(&board)) {
        for (const Timer36Board::PlacedCoin& c : t36->placedCoins())
            out.push_back({c.code, circle(c.centre, c.diameter)});
    } else if (const auto* r = qobject_cast<const RouletteWheelBoard*>(&board)) {
        for (const games::BetEntry& bet : t_rouletteBets ? *t_rouletteBets : games::BetList())
            for (const auto& s : r->layouter().spots())
                if (s.code == bet.gameId && s.kind != games::BoardLayouter::Kind::Chip)
                    out.push_back({s.code, circle(r->toWidget(s.centre()), s.coinDiameter)});
    }
    return out;
}

// The part of a text widget that its text covers (the widget is often wider than its text).
QRect inkedRect(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y))) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The fields of the page on top: every spot of its boards (or, with bets, the coins on them:
// a coin covers its place and its neighbours by design) and every field widget.
std::vector<Field> fieldsOf(QWidget& window, QWidget& page, bool withBets) {
    std::vector<Field> out;
    for (games::BoardView* board : page.findChildren<games::BoardView*>()) {
        if (!board->isVisibleTo(&window)) continue;
        board->relayout();
        const QPoint at = board->mapTo(&window, QPoint());
        if (withBets) {
            for (const auto& [code, circle] : coinsOf(*board))
                out.push_back({QStringLiteral("coin on %1").arg(code), circle.translated(at),
                               [board, circle] {
                                   return std::make_unique<BoardKey>(
                                       *board, circle, games::BoardView::KeyLayer::Top);
                               }});
            continue;
        }
        for (const games::BoardLayouter::Spot& s : board->layouter().spots()) {
            using Kind = games::BoardLayouter::Kind;
            const QPainterPath shape = board->fieldShape(s).translated(at);
            const auto layer = s.kind == Kind::Chip ? games::BoardView::KeyLayer::Top
                                                    : games::BoardView::KeyLayer::UnderMoving;
            static const char* kinds[] = {"number", "outside", "inside", "chip"};
            out.push_back(
                {QStringLiteral("%1 %2").arg(QLatin1String(kinds[int(s.kind)])).arg(s.code), shape,
                 [board, shape = board->fieldShape(s), layer] {
                     return std::make_unique<BoardKey>(*board, shape, layer);
                 }});
        }
    }
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (!isField(*w, window)) continue;
        // A widget cut to a shape (rounded corners) shows only inside it.
        QPainterPath shape;
        const QPoint at = w->mapTo(&window, QPoint());
        if (qobject_cast<TextWidget*>(w))
            shape.addRect(QRectF(inkedRect(*w).translated(at)));
        else if (w->mask().isEmpty())
            shape.addRect(QRectF(QRect(at, w->size())));
        else
            shape.addRegion(w->mask().translated(at));
        QPointer<QWidget> field(w);
        out.push_back({nameOf(*w), shape, [field] { return std::make_unique<KeyPaint>(*field); }});
    }
    return out;
}

// The device pixels of a shape (filled without smoothing, as the key is) less a pixel all
// round, in an image of `area` at the window's pixel ratio: what must show the key.
QImage maskOf(const QPainterPath& shape, const QRect& area, double dpr) {
    QImage mask((QSizeF(area.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.scale(dpr, dpr);
        p.translate(-area.topLeft());
        p.fillPath(shape, Qt::black);
    }
    QImage inner = mask;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (!qAlpha(mask.pixel(x, y))) continue;
            const bool edge = x == 0 || y == 0 || x == mask.width() - 1 || y == mask.height() - 1 ||
                              !qAlpha(mask.pixel(x - 1, y)) || !qAlpha(mask.pixel(x + 1, y)) ||
                              !qAlpha(mask.pixel(x, y - 1)) || !qAlpha(mask.pixel(x, y + 1));
            if (edge) inner.setPixel(x, y, 0);
        }
    return inner;
}

// The share of a field that does not show, and the widget under its first hidden pixel.
struct Covered {
    int hidden = 0;
    int total = 0;
    QString by;
};

Covered coveredOf(QWidget& window, const Field& f) {
    const QRect area = f.shape.boundingRect().toAlignedRect();
    const QRect inWindow = area & window.rect();
    const double dpr = window.devicePixelRatioF();
    const QImage mask = maskOf(f.shape, area, dpr);
    Covered c;
    std::unique_ptr<QObject> key = f.key();
    settle();
    QImage seen(mask.size(), QImage::Format_ARGB32_Premultiplied);
    seen.fill(Qt::black);  // off the window: nothing shows
    if (!inWindow.isEmpty()) {
        QImage grabbed =
            window.grab(inWindow).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        grabbed.setDevicePixelRatio(1);  // copied pixel for pixel
        QPainter p(&seen);
        p.drawImage(QPointF(QPointF(inWindow.topLeft() - area.topLeft()) * dpr), grabbed);
    }
    key.reset();
    settle();
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (!qAlpha(mask.pixel(x, y))) continue;
            ++c.total;
            if (QColor(seen.pixel(x, y)).rgb() == kKey.rgb()) continue;
            if (!c.hidden++) {
                const QPoint at = area.topLeft() + (QPointF(x, y) / dpr).toPoint();
                c.by = QStringLiteral("(%1,%2) %3")
                           .arg(at.x())
                           .arg(at.y())
                           .arg(window.rect().contains(at) ? nameOf(*topAt(window, at))
                                                           : QStringLiteral("off the window"));
                if (qEnvironmentVariableIsSet("KAVRA_FIELD_DUMP")) {
                    seen.save(QStringLiteral("/tmp/field_seen.png"));
                    mask.save(QStringLiteral("/tmp/field_mask.png"));
                }
            }
        }
    return c;
}

}  // namespace

class TestFieldVisibility : public QObject {
    Q_OBJECT
private slots:
    void everyFieldShows_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QSize>("physical");
        QTest::addColumn<bool>("withBets");
        for (size_t i = 0; i < tableScreens().size(); ++i)
            for (QSize s : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 720)})
                for (bool bets : {false, true}) {
                    if (bets && !tableScreens()[i].placeBets) continue;
                    QTest::addRow("%s %dx%d%s", tableScreens()[i].name, s.width(), s.height(),
                                  bets ? " with bets" : "")
                        << int(i) << s << bets;
                }
    }
    void everyFieldShows() {
        QFETCH(int, screen);
        QFETCH(QSize, physical);
        QFETCH(bool, withBets);
        const QSize logical = (QSizeF(physical) / screenScale()).toSize();
        TestApp t(logical);
        QVERIFY(openAtRest(t, tableScreens()[size_t(screen)], withBets));
        QCOMPARE(t.window->devicePixelRatio(), screenScale());
        QWidget* page = t.nav().topPage();
        QVERIFY(page);

        QStringList faults;
        int checked = 0;
        t_rouletteBets = &t.ctx().states.get<RouletteWheelController>().bets();
        const std::vector<Field> fields = fieldsOf(*t.window, *page, withBets);
        for (const Field& f : fields) {
            const Covered c = coveredOf(*t.window, f);
            if (!c.total) continue;  // too small to have an inside
            ++checked;
            if (c.hidden)
                faults << QStringLiteral("%1: %2 % hidden, first at %3")
                              .arg(f.name)
                              .arg(qRound(100.0 * c.hidden / c.total))
                              .arg(c.by);
        }
        QVERIFY2(checked > 0, "no field found");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFieldVisibility)
#include "test_field_visibility.moc"
