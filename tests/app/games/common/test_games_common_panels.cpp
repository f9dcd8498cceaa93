// The pieces every game's history panel and exit confirmation are built from: the panel's four
// list states and its "Retry", the table's geometry and drawing, and the exit confirmation's
// answers.
#include "support/test_app.h"

#include "app/games/common/exit_popup.h"
#include "app/games/common/history_panel.h"
#include "ui/image_widget.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using namespace kavra::games;
using namespace kavra::test;

namespace {

HistoryPanelLook panelLook(bool retry) {
    HistoryPanelLook look;
    look.frame.fill = Qt::white;
    look.frame.closePicture = QStringLiteral("assets/timer_36/cancel.png");
    look.states.retry = retry;
    look.table.headerFill = QColor(0, 0, 0, 255);
    look.table.alternateFill = QColor(0, 0, 255);
    look.table.rowHeight = 30;
    look.table.headerLineWidth = 2;
    return look;
}

std::vector<HistoryColumn> columns() {
    return {{QStringLiteral("NO."), 1, 0},
            {QStringLiteral("Hand ID"), 3, 0},
            {QStringLiteral("Fixed"), 1, 100}};
}

}  // namespace

class TestGamesCommonPanels : public QObject {
    Q_OBJECT
private slots:
    void panelStatesAndRetry() {
        TestApp t;
        t.start();
        HistoryPanel panel(QStringLiteral("GAME HISTORY"), panelLook(true), t.timers);
        panel.resize(600, 400);
        panel.show();
        QCOMPARE(panel.state(), HistoryPanel::State::Loading);

        panel.showError(QStringLiteral("Connection refused"));
        QCOMPARE(panel.state(), HistoryPanel::State::Error);
        QCOMPARE(panel.stateText(), QStringLiteral("Connection refused"));
        QVERIFY(panel.retryButton());
        QTRY_VERIFY(panel.retryButton()->isVisible());
        QSignalSpy retry(&panel, &HistoryPanel::retryRequested);
        QTest::mouseClick(panel.retryButton(), Qt::LeftButton, {},
                          panel.retryButton()->rect().center());
        QCOMPARE(retry.size(), 1);

        panel.showEmpty(QStringLiteral("No game history available"));
        QCOMPARE(panel.state(), HistoryPanel::State::Empty);
        QCOMPARE(panel.stateText(), QStringLiteral("No game history available"));

        panel.showTable(columns(), {{{QStringLiteral("1")}, {QStringLiteral("13")}}});
        QCOMPARE(panel.state(), HistoryPanel::State::Table);
        QVERIFY(panel.stateText().isEmpty());
        QCOMPARE(panel.table()->rows().size(), size_t(1));

        QSignalSpy close(&panel, &HistoryPanel::closeRequested);
        QTest::mouseClick(panel.closeButton(), Qt::LeftButton, {},
                          panel.closeButton()->rect().center());
        QCOMPARE(close.size(), 1);

        // Without the option the error state offers nothing to tap.
        HistoryPanel plain(QStringLiteral("T"), panelLook(false), t.timers);
        plain.showError(QStringLiteral("x"));
        QVERIFY(!plain.retryButton());
    }

    // The loading spinner turns on the program's clock while it shows, one step a frame of
    // 50 ms, and stops when it is hidden; with animations off it stands still.
    void spinnerTurnsOnTheClockWhileShown() {
        TestApp t;
        t.start();
        HistoryPanelLook look = panelLook(false);
        look.states.spinner = true;
        anim::setScale(1);
        const struct Off {
            ~Off() { anim::setScale(0); }
        } off;
        HistoryPanel panel(QStringLiteral("GAME HISTORY"), look, t.timers);
        panel.resize(600, 400);
        panel.show();
        auto* spinner = panel.findChild<HistorySpinner*>();
        QVERIFY(spinner && spinner->isVisible());
        t.timers.advance(49);
        QCOMPARE(spinner->step(), 0);
        t.timers.advance(1);
        QCOMPARE(spinner->step(), 1);
        t.timers.advance(1200);  // a whole turn
        QCOMPARE(spinner->step(), 1);
        panel.hide();
        t.timers.advance(500);
        QCOMPARE(spinner->step(), 1);
        panel.show();
        t.timers.advance(100);
        QCOMPARE(spinner->step(), 3);
        panel.hide();

        anim::setScale(0);
        HistoryPanel still(QStringLiteral("GAME HISTORY"), look, t.timers);
        still.show();
        t.timers.advance(1000);
        QCOMPARE(still.findChild<HistorySpinner*>()->step(), 0);
    }

    // Fixed columns keep their width; the others share what is left by their shares. Body
    // rows start under the header and its line.
    void tableGeometry() {
        HistoryTable table(panelLook(false).table);
        table.setContent(columns(), {{}, {}, {}});
        table.resize(500, table.sizeHint().height());
        QCOMPARE(table.sizeHint().height(), 30 * 4 + 2);
        QCOMPARE(table.cellRect(-1, 0), QRectF(0, 0, 100, 30));
        QCOMPARE(table.cellRect(0, 1), QRectF(100, 32, 300, 30));
        QCOMPARE(table.cellRect(2, 2), QRectF(400, 92, 100, 30));
        QVERIFY(table.cellRect(0, 3).isNull());
    }

    // The header band and the shading of the first, third, ... rows are drawn, and a coloured
    // cell is drawn in its own colour.
    void tableDrawsBandsAndColours() {
        HistoryTableLook look = panelLook(false).table;
        look.body.size = 20;
        look.body.weight = 900;
        HistoryTable table(look);
        HistoryCell green{QStringLiteral("WWWW"), QColor(0, 255, 0), {}, Qt::AlignCenter};
        table.setContent(columns(), {{{}, {}, {}}, {{}, green, {}}, {{}, {}, {}}});
        table.resize(500, table.sizeHint().height());
        QImage image(table.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        table.render(&image);
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 0, 0));         // header
        QCOMPARE(image.pixelColor(5, 32 + 5), QColor(0, 0, 255));  // first row shaded
        QCOMPARE(image.pixelColor(5, 62 + 5).alpha(), 0);          // second row not
        QCOMPARE(image.pixelColor(5, 92 + 5), QColor(0, 0, 255));  // third row shaded
        int greenPixels = 0;
        const QRect cell = table.cellRect(1, 1).toRect();
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.green() > 200 && c.red() < 60 && c.blue() < 60) ++greenPixels;
            }
        QVERIFY2(greenPixels > 20, qPrintable(QString::number(greenPixels)));
    }

    void exitPopUpAnswers() {
        TestApp t;
        t.start();
        int left = 0;
        ExitPopUpLook look{QStringLiteral("Are you sure you want to\ngo to Lobby?"),
                           40,
                           QStringLiteral("assets/timer_36/close_bg.png"),
                           QStringLiteral("assets/timer_36/yes_btn.png"),
                           QStringLiteral("assets/timer_36/no_btn.png"),
                           QSize(120, 50)};
        ExitPopUp* popup = ExitPopUp::open(t.ctx(), look, [&left] { ++left; });
        QCOMPARE(t.nav().dialogs().size(), 1);
        auto* yes = popup->findChild<QWidget*>(QStringLiteral("yes"));
        QCOMPARE(yes->size(), QSize(120, 50));
        // A second tap while the first one's leaving is under way does not leave twice.
        popup->tapYes();
        popup->tapYes();
        QCOMPARE(left, 1);

        // Without a button size each picture keeps its own; No closes the dialog.
        look.buttonSize.reset();
        ExitPopUp* second = ExitPopUp::open(t.ctx(), look, [&left] { ++left; });
        auto* no = second->findChild<QWidget*>(QStringLiteral("no"));
        QCOMPARE(no->size(), loadAssetPixmap(look.noPicture).deviceIndependentSize().toSize());
        const auto before = t.nav().dialogs().size();
        QTest::mouseClick(no, Qt::LeftButton, {}, no->rect().center());
        QCOMPARE(t.nav().dialogs().size(), before - 1);
        QCOMPARE(left, 1);
    }
};

QTEST_MAIN(TestGamesCommonPanels)
#include "test_games_common_panels.moc"
