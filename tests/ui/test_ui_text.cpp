// Text from outside as the widgets draw it: invisible controls gone, length bounded before any
// layout.
#include "ui/notice_box.h"
#include "ui/shown_text.h"
#include "ui/text_widget.h"

#include <QtTest>

using kavra::kMaxShownChars;
using kavra::shownText;
using kavra::TextWidget;

namespace {
// Reads up to the first zero unit, so a literal passed here cannot carry a NUL; a row that needs
// one joins it in as QChar(0).
QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}
}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two
// names must change together.
class TestUiText : public QObject {
    Q_OBJECT
private slots:
    void shownTextRemovesInvisibleControls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("NUL, override and zero-width space in a name")
            << u(u"DE") + QChar(0) + u(u"MO\u202eevil\u200b") << u(u"DEMOevil");
        QTest::newRow("override before an amount") << u(u"\u202e00.01") << u(u"00.01");
        QTest::newRow("embeddings and pop") << u(u"\u202aa\u202bb\u202c") << u(u"ab");
        QTest::newRow("isolates") << u(u"\u2066a\u2067b\u2068c\u2069") << u(u"abc");
        QTest::newRow("marks") << u(u"\u200ea\u200fb\u061cc") << u(u"abc");
        QTest::newRow("word joiner, byte order mark, soft hyphen")
            << u(u"a\u2060b\ufeffc\u00add") << u(u"abcd");
        QTest::newRow("C0 and C1 controls") << u(u"a\u0007b\u001bc\u0085d\u007f") << u(u"abcd");
        // Each of these is two UTF-16 units in a QString, so a check of single QChars against the
        // code points would miss them.
        QTest::newRow("tag characters (outside the basic plane)")
            << u(u"flag\U000E0067\U000E007F") << u(u"flag");
        QTest::newRow("line feed and tab stay") << u(u"a\nb\tc") << u(u"a\nb\tc");
        // U+200D holds the emoji sequence together and U+200C affects how letters join, so they
        // must stay although their neighbour U+200B goes.
        QTest::newRow("joiners stay") << u(u"\U0001F469\u200d\U0001F4BB a\u200cb")
                                      << u(u"\U0001F469\u200d\U0001F4BB a\u200cb");
        QTest::newRow("other scripts stay")
            << u(u"J\u00d6RG \u05e9\u05dc\u05d5\u05dd") << u(u"J\u00d6RG \u05e9\u05dc\u05d5\u05dd");
    }
    void shownTextRemovesInvisibleControls() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(shownText(text), shown);
    }

    void shownTextIsBounded_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString full(kMaxShownChars, QLatin1Char('x'));
        const QString ellipsis = u(u"\u2026");
        // The bound is inclusive: exactly kMaxShownChars units pass unchanged, while one more
        // gives the first kMaxShownChars plus an ellipsis, a result one unit longer than the
        // bound.
        QTest::newRow("at the bound") << full << full;
        QTest::newRow("one past") << full + u(u"y") << full + ellipsis;
        QTest::newRow("ten megabytes without blanks")
            << QString(10'000'000, QLatin1Char('x')) << full + ellipsis;
        // A pair that would straddle the bound is left out whole.
        QTest::newRow("surrogate pair at the bound")
            << full.left(kMaxShownChars - 1) + u(u"\U0001F600y")
            << full.left(kMaxShownChars - 1) + ellipsis;
        // Removed characters do not count.
        QTest::newRow("controls do not count") << QString(5000, QChar(0x200b)) + full << full;
    }
    void shownTextIsBounded() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(shownText(text), shown);
    }

    // The widgets keep only what they show, so a huge text is laid out bounded.
    void widgetsKeepTheShownText() {
        const QString huge(10'000'000, QLatin1Char('W'));
        TextWidget text(QString(), {});
        text.resize(300, 40);
        text.setText(huge + u(u"\u202e"));
        // The one extra character is the ellipsis.
        QCOMPARE(text.text().size(), kMaxShownChars + 1);
        QVERIFY(text.laidOutLines().size() < 200);
        kavra::TextStyle oneLine;
        oneLine.maxLines = 1;
        // Here the huge text comes in through the constructor, so both ways of setting it are
        // covered.
        TextWidget styled(huge, oneLine);
        styled.resize(300, 40);
        QCOMPARE(styled.laidOutLines().size(), 1);
        kavra::TextNoticeBox notice(huge, Qt::black);
        QVERIFY(notice.sizeHint().height() < 2000);
    }
};

// The widgets need the QApplication that this macro creates before it runs the slots.
QTEST_MAIN(TestUiText)
#include "test_ui_text.moc"
