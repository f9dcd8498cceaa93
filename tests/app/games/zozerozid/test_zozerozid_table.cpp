// The Zoz Erozid table's pieces on their own: the LAST DATA box shows every result it is given,
// each disc wholly inside the box, whatever the box's size.
#include "app/games/zozerozid/zozerozid_table.h"

#include <QImage>
#include <QTest>

using namespace kavra;

class TestZozErozidTable : public QObject {
    Q_OBJECT
private slots:
    void lastDataShowsEveryResult_data() {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("count");
        // The box as the screen sizes it at 1920x1080, 1366x768 and 1280x720, and at 2x.
        for (QSize box : {QSize(386, 58), QSize(275, 41), QSize(258, 39), QSize(129, 19)})
            for (int n : {1, 5, 6, 10})
                QTest::addRow("%dx%d, %d results", box.width(), box.height(), n) << box << n;
    }
    void lastDataShowsEveryResult() {
        QFETCH(QSize, box);
        QFETCH(int, count);
        ZozLastData data;
        data.resize(box);
        std::vector<qint64> numbers;
        for (int i = 0; i < count; ++i) numbers.push_back((i * 7 + 3) % 10);
        data.setNumbers(numbers);
        QCOMPARE(data.shownLeftToRight().size(), qsizetype(count));
        const std::vector<QRectF> discs = data.numberBoxes();
        QCOMPARE(discs.size(), size_t(count));
        const QRectF inside = QRectF(data.rect());
        for (size_t i = 0; i < discs.size(); ++i) {
            QVERIFY2(inside.contains(discs[i]),
                     qPrintable(QStringLiteral("disc %1 is cut").arg(i)));
            // The newest at the right end, each older one left of the one before, none on
            // another.
            if (i) QVERIFY(discs[i].right() <= discs[i - 1].left() + 0.01);
        }
        // Drawn: the middle of every disc is painted.
        QImage shot(box, QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        data.render(&shot);
        for (const QRectF& d : discs) QVERIFY(qAlpha(shot.pixel(d.center().toPoint())) == 255);
    }
};

QTEST_MAIN(TestZozErozidTable)
#include "test_zozerozid_table.moc"
