/*
 * Drives a whole TestApp on hand-moved timers and checks the short notices: how long each stays,
 * what a second one of the same kind does, where captions and pictures land, and that taps pass
 * through them. A test starts the application, asks for a notice and then advances t.timers, so a
 * limit can be checked one millisecond before it and exactly on it. The last tests need no
 * application: they check the upper-casing validator on a line edit, then the defaults and the
 * line cutting of the text widget.
 */
#include "support/test_app.h"

#include "ui/notice_box.h"
#include "ui/screen_metrics.h"
#include "ui/text_widget.h"
#include "ui/upper_case_text_formatter.h"

#include <QLineEdit>
#include <QTest>

using namespace kavra;
using kavra::test::TestApp;

namespace {
// An empty slot and a notice of another class both give an empty string, since qobject_cast
// returns null for each. A comparison then fails with readable texts instead of a crash.
QString textOf(QWidget* w) {
    auto* box = qobject_cast<TextNoticeBox*>(w);
    return box ? box->text() : QString();
}
}  // namespace

// Tests that need the application build their own TestApp, so no notice or running timer is
// carried from one to the next.
class TestShellNotices : public QObject {
    Q_OBJECT
private slots:
    void aNoticeStaysTwoSeconds() {
        TestApp t;
        t.start();
        Utils::show("Enter user name!", t.ctx());
        QCOMPARE(textOf(t.ctx().notices.current(Notices::Kind::Text)), QString("Enter user name!"));
        t.timers.advance(1999);
        QVERIFY(t.ctx().notices.isShowing(Notices::Kind::Text));
        t.timers.advance(1);
        QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Text));
        // Being hidden is not enough: the slot has to give up its widget as well.
        QVERIFY(!t.ctx().notices.current(Notices::Kind::Text));
    }

    // A replacement does not restart the clock. The timer begun at 0 fires at 2000, so the notice
    // shown at 500 stays for only 1500 ms.
    void aReplacingNoticeEndsWithTheFirstTimer() {
        TestApp t;
        t.start();
        Utils::show("first", t.ctx());
        // The replaced widget may be deleted while the test still refers to it; a QPointer then
        // reads as null.
        QPointer<QWidget> first = t.ctx().notices.current(Notices::Kind::Text);
        t.timers.advance(500);
        Utils::show("second", t.ctx());
        QCoreApplication::processEvents();
        // Deleted and merely hidden are both accepted, as long as the user no longer sees the
        // first notice.
        QVERIFY(!first || !first->isVisible());
        QCOMPARE(textOf(t.ctx().notices.current(Notices::Kind::Text)), QString("second"));
        // 500 + 1499 = 1999, the last millisecond before the first timer fires.
        t.timers.advance(1499);
        QVERIFY(t.ctx().notices.isShowing(Notices::Kind::Text));
        t.timers.advance(1);  // the first notice's timer takes the second one down
        QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Text));
        t.timers.advance(500);  // the second timer finds the slot empty and does nothing
        QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Text));
    }

    // Four notices of different kinds are up together. Replacement happens only within one kind.
    void eachKindHasItsOwnSlot() {
        TestApp t;
        // A machine that cannot speak shows what would have been said as a caption.
        t.audio.speechOff = true;
        t.start();
        Utils::show("text", t.ctx());
        Utils::showImage("assets/timer_36/bet_accepted.png", t.ctx());
        DarkUtils::show("dark", t.ctx());
        t.ctx().audio.speakMessage("Wait for Next Round");
        for (auto kind : {Notices::Kind::Text, Notices::Kind::Image, Notices::Kind::DarkText,
                          Notices::Kind::Caption})
            QVERIFY(t.ctx().notices.isShowing(kind));
        QWidget* caption = t.ctx().notices.current(Notices::Kind::Caption);
        QCOMPARE(textOf(caption), QString("Wait for Next Round"));
        // Halving the caption's height and the integer division can each lose a fraction, hence
        // the tolerance of one pixel.
        QVERIFY(qAbs(caption->geometry().center().y() - t.app->root()->height() * 3 / 4) <= 1);
        QWidget* image = t.ctx().notices.current(Notices::Kind::Image);
        QCOMPARE(image->size(), QSize(screenMetrics().wi(0.5), screenMetrics().wi(0.06)));
        QCOMPARE(image->geometry().center(), t.app->root()->rect().center());
        // The clock has not moved since the notices went up, so one full duration ends the
        // caption.
        t.timers.advance(Notices::kDurationMs);
        QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Caption));
    }

    // Captions come one after another, each for its whole 2 s: a refusal is not pushed off by
    // the next announcement half a second later; a sentence already waiting is not queued
    // again, and only a few wait.
    void captionsComeOneAfterAnother() {
        TestApp t;
        t.audio.speechOff = true;
        t.start();
        const auto shown = [&] { return textOf(t.ctx().notices.current(Notices::Kind::Caption)); };
        // In ms: this sentence is up from 0 to 2000. The next one is asked for twice at 500,
        // waits, and is up from 2000 to 4000.
        t.ctx().audio.speakMessage("Not enough wallet balance!");
        t.timers.advance(500);
        t.ctx().audio.speakMessage("Last Call");
        t.ctx().audio.speakMessage("Last Call");
        QCOMPARE(shown(), QString("Not enough wallet balance!"));
        t.timers.advance(1499);
        QCOMPARE(shown(), QString("Not enough wallet balance!"));
        t.timers.advance(1);
        QCOMPARE(shown(), QString("Last Call"));
        t.timers.advance(1999);
        QCOMPARE(shown(), QString("Last Call"));
        t.timers.advance(1);
        // At 4000 a caption still showing would mean that the repeated sentence had been queued a
        // second time.
        QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Caption));
        // Many at once: each in turn, until the ones still waiting after 5 s are out of date.
        for (int i = 0; i < 6; ++i) t.ctx().audio.speakMessage(QString("line %1").arg(i));
        QStringList seen;
        // The bound of six rounds ends the loop even if captions never stop, so a wrong queue
        // fails the comparison instead of hanging the test.
        for (int i = 0; i < 6 && t.ctx().notices.isShowing(Notices::Kind::Caption); ++i) {
            seen << shown();
            t.timers.advance(Notices::kDurationMs);
        }
        QCOMPARE(seen, QStringList({"line 0", "line 1", "line 2"}));
    }

    // A page that names a place for its captions has them there, wrapped to its width; other
    // pages have them at three quarters of the height.
    void captionsGoWhereThePageSays() {
        // The size is fixed so that the place set below, which reaches to x 1140, fits inside the
        // window.
        TestApp t(QSize(1280, 720));
        t.audio.speechOff = true;
        t.start();
        auto* page = new QWidget;
        auto* place = new QWidget(page);
        // The object name is what marks the widget as the caption place; nothing else here
        // announces it.
        place->setObjectName("captionPlace");
        t.nav().push(page, "page");
        QCoreApplication::processEvents();
        // The place gets its geometry only after the push, so the caption has to use the position
        // as it is when the text is spoken.
        place->setGeometry(900, 20, 240, 90);
        t.ctx().audio.speakMessage("Can't leave the game, Please wait to complete this round.");
        QWidget* caption = t.ctx().notices.current(Notices::Kind::Caption);
        QVERIFY(caption);
        // The caption and its place need not share a parent, so both are brought into the root's
        // coordinates before they are compared.
        const QRect at(caption->mapTo(t.app->root(), QPoint()), caption->size());
        const QRect wanted(place->mapTo(t.app->root(), QPoint()), place->size());
        // Lying fully inside shows that the long sentence was wrapped to 240 pixels. The message
        // prints the actual rectangle on failure.
        QVERIFY2(
            wanted.contains(at),
            qPrintable(
                QString("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
        QCOMPARE(at.center(), wanted.center());
    }

    void noticesLieAboveDialogsAndLetTapsThrough() {
        TestApp t;
        t.start();
        auto* content = new QWidget;
        content->resize(400, 300);
        t.nav().openDialog(content, {});
        Utils::show("over the dialog", t.ctx());
        QWidget* notice = t.ctx().notices.current(Notices::Kind::Text);
        QWidget* root = t.app->root();
        // childAt() takes the root's coordinates. It passes over widgets with
        // WA_TransparentForMouseEvents, so it finds what lies under the notice.
        const QPoint centre = notice->mapTo(root, notice->rect().center());
        // The widget that would take a tap at the notice's centre is the dialog's, not the notice.
        QWidget* hit = root->childAt(centre);
        QVERIFY(hit == content || content->isAncestorOf(hit));
        // Yet the notice is painted last, above the dialog.
        QWidget* layer = t.app->root()->stack().noticeLayer();
        QCOMPARE(t.app->root()->stack().children().last(), layer);
        QVERIFY(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(notice->isVisible());
    }

    // The notice takes its slot even without a file. grab() renders at once, so the paint code
    // really runs with no picture.
    void aMissingPictureShowsEmpty() {
        TestApp t;
        t.start();
        Utils::showImage("assets/no/such.png", t.ctx());
        QVERIFY(t.ctx().notices.isShowing(Notices::Kind::Image));
        t.ctx().notices.current(Notices::Kind::Image)->grab();  // paints without crashing
    }

    void upperCaseFilter_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        // The cursor has to end behind the inserted letter at 2. Setting the whole text anew
        // without restoring the cursor would leave it at the end, 3.
        QTest::newRow("insert in the middle") << "AB" << 1 << "c"
                                              << "ACB" << 2;
        QTest::newRow("append") << "" << 0 << "abc"
                                << "ABC" << 3;
        // The upper case of ß is two letters, so one typed character moves the cursor from 0 to 2
        // and not to 1.
        QTest::newRow("sharp s grows") << "A" << 0 << QString::fromUtf8("ß") << "SSA" << 2;
    }
    void upperCaseFilter() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        QLineEdit edit;
        // A validator may change both text and cursor position, so the conversion covers insert()
        // as well as typed keys.
        edit.setValidator(new UpperCaseTextFormatter(&edit));
        edit.setText(before);
        edit.setCursorPosition(cursor);
        edit.insert(typed);
        QCOMPARE(edit.text(), after);
        QCOMPARE(edit.cursorPosition(), cursorAfter);
    }

    void upperCaseFilterKeepsTheSelection() {
        QLineEdit edit;
        edit.setValidator(new UpperCaseTextFormatter(&edit));
        edit.show();
        QTest::keyClicks(&edit, "abcd");
        QCOMPARE(edit.text(), QString("ABCD"));
        // This selects B and C. The typed x replaces both, which leaves A, X, D and the cursor
        // behind the X.
        edit.setSelection(1, 2);
        QTest::keyClicks(&edit, "x");
        QCOMPARE(edit.text(), QString("AXD"));
        QCOMPARE(edit.cursorPosition(), 2);
    }

    void textWidgetDefaultsAndEllipsis() {
        TextWidget* plain = textWidget("hello", 20);
        QCOMPARE(plain->style().color, QColor(Qt::white));
        QCOMPARE(plain->style().family, QString("roboto"));
        QCOMPARE(plain->style().weight, 400);
        QCOMPARE(plain->style().letterSpacing, 0.0);
        // The alignment is a set of flags and may hold a vertical part too, so only the bit of
        // interest is tested.
        QVERIFY(plain->style().alignment & Qt::AlignLeft);
        delete plain;

        TextStyle style;
        style.maxLines = 1;
        std::unique_ptr<TextWidget> limited(
            textWidget("a rather long line of words that cannot fit", 16, style));
        // The sentence is far wider than 80 pixels and only one line is allowed, so the rest is
        // cut and the line ends in the single character U+2026, not in three dots.
        limited->resize(80, 40);
        const QStringList lines = limited->laidOutLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QChar(0x2026)));
    }
};

// Widgets need a QApplication, which the guiless variant would not create.
QTEST_MAIN(TestShellNotices)
#include "test_shell_notices.moc"
