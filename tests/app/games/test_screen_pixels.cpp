// Every table (and the lobby) renders exactly as recorded: each screen is opened in a fixed
// state (virtual time, fake servers, animations at rest, a tick inside the betting time, with and
// without chips on the table), the window is rendered offscreen and its pixels are compared with
// a recorded fingerprint. A change of layout or look that moves a single pixel fails it; a
// refactoring of how the screens compute their geometry must leave them green.
//
// The scale comes from the environment (QT_SCALE_FACTOR), so each scale runs as its own
// program with its own reference file; the sizes are the window's physical pixels.
//
// The fingerprints belong to the rasteriser and fonts of the machine that recorded them. To
// record them again (after a change to the picture that is meant):
//   KAVRA_PIXELS_RECORD=1 ctest -R test_screen_pixels
// which also keeps the recorded pictures in the temp folder, so that a later failure writes
// beside its picture a difference picture against them.
#include "support/table_screens.h"

#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "platform/asset_locator.h"
#include "ui/gif_widget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <map>
#include <string_view>

using namespace kavra;
using namespace kavra::test;

namespace {

QString scaleTag() {
    return QStringLiteral("x%1").arg(screenScale()).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString referencePath() {
    return qEnvironmentVariable("KAVRA_SOURCE_DIR") +
           QStringLiteral("/tests/app/games/screen_pixels_%1.txt").arg(scaleTag());
}

QString pictureDir() {
    return QDir::temp().filePath(QStringLiteral("kavra_screen_pixels"));
}

bool recording() {
    return qEnvironmentVariableIsSet("KAVRA_PIXELS_RECORD");
}

// What a case shows over the table at rest.
enum class Over { Nothing, Bets, History, Neighbours, Rules };
const char* const kOverNames[] = {"", " with bets", " history", " neighbours", " rules"};

// What each screen shows over itself at rest, besides the table alone.
struct Overs {
    std::vector<Over> over;
    const char* rulesRoute = nullptr;
};

const Overs& oversOf(const TableScreen& screen) {
    static const std::map<std::string_view, Overs> overs = {
        {"lobby", {}},
        {"roulette", {{Over::Bets, Over::History}}},
        {"divi36", {{Over::Bets, Over::History, Over::Neighbours, Over::Rules}, "/divi36Rules"}},
        {"zevar36", {{Over::Bets, Over::History, Over::Neighbours, Over::Rules}, "/zevar36Rules"}},
        {"zozerozid", {{Over::Bets, Over::History}}},
    };
    return overs.at(screen.name);
}

void openHistory(TestApp& t) {
    QWidget* page = t.nav().topPage();
    if (auto* r = qobject_cast<RouletteWheel*>(page)) r->openHistory();
    if (auto* v = qobject_cast<Timer36View*>(page)) v->openHistory();
    if (auto* z = qobject_cast<ZozErozid*>(page)) z->openHistory();
}

// The animated pictures step on the real clock, which the settling between the ticks lets
// run: they are all drawn at their first frame instead, decoded as they decode it.
class GifsAtRest final : public QObject {
public:
    GifsAtRest() { qApp->installEventFilter(this); }
    ~GifsAtRest() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* gif = qobject_cast<GifWidget*>(o);
        if (!gif) return false;
        const double dpr = gif->devicePixelRatioF();
        const QSize device = (QSizeF(gif->size()) * dpr).toSize();
        const QString key =
            QStringLiteral("%1 %2x%3").arg(gif->asset()).arg(device.width()).arg(device.height());
        if (!first_.contains(key)) {
            QImageReader reader(assets::resolve(gif->asset()));
            reader.setScaledSize(device);
            QPixmap frame = QPixmap::fromImage(
                reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
            frame.setDevicePixelRatio(dpr);
            first_.insert(key, frame);
        }
        QPainter p(gif);
        p.setClipRegion(static_cast<QPaintEvent*>(e)->region());
        p.drawPixmap(0, 0, first_.value(key));
        return true;
    }

private:
    QHash<QString, QPixmap> first_;
};

// The window as the player sees it, in device pixels.
QImage rendered(QWidget& window) {
    QImage img = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    img.setDevicePixelRatio(1);
    return img;
}

QString fingerprint(const QImage& img) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::number(img.width()) + 'x' + QByteArray::number(img.height()));
    for (int y = 0; y < img.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)),
                                 qsizetype(img.width()) * 4));
    return QString::fromLatin1(h.result().toHex().left(24));
}

// "case fingerprint" per line.
QMap<QString, QString> readReferences() {
    QMap<QString, QString> out;
    QFile f(referencePath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype cut = line.lastIndexOf(QLatin1Char(' '));
        if (cut > 0) out.insert(line.left(cut), line.mid(cut + 1));
    }
    return out;
}

void writeReferences(const QMap<QString, QString>& refs) {
    QFile f(referencePath());
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text),
             qPrintable(referencePath()));
    f.write(
        "# Written by test_screen_pixels with KAVRA_PIXELS_RECORD=1: the rendered screens' "
        "fingerprints.\n");
    for (auto it = refs.begin(); it != refs.end(); ++it)
        f.write((it.key() + QLatin1Char(' ') + it.value() + QLatin1Char('\n')).toUtf8());
}

QString fileStem(const QString& name) {
    QString s = name;
    for (QChar& c : s)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    return QDir(pictureDir()).filePath(s);
}

// The differing pixels in red over a faded copy of the expected picture; a summary of them.
QString writeDifference(const QImage& expected, const QImage& actual, const QString& path) {
    if (expected.size() != actual.size())
        return QStringLiteral("size %1x%2, recorded %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    QImage diff(actual.size(), QImage::Format_ARGB32);
    QRect box;
    int count = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            if (a != e) {
                ++count;
                box |= QRect(x, y, 1, 1);
                diff.setPixel(x, y, qRgb(255, 0, 0));
            } else {
                diff.setPixel(x, y, qRgb(qGray(e) / 3, qGray(e) / 3, qGray(e) / 3));
            }
        }
    diff.save(path);
    return QStringLiteral("%1 pixels differ within (%2,%3 %4x%5)")
        .arg(count)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

}  // namespace

class TestScreenPixels : public QObject {
    Q_OBJECT
private:
    QMap<QString, QString> references_;
    QMap<QString, QString> recorded_;

private slots:
    void initTestCase() {
#ifndef Q_OS_LINUX
        QSKIP("the fingerprints are of the Linux build's rasteriser and fonts");
#endif
        references_ = readReferences();
        QDir().mkpath(pictureDir());
        if (!recording())
            QVERIFY2(!references_.isEmpty(),
                     qPrintable(QStringLiteral("no references in %1").arg(referencePath())));
    }
    void cleanupTestCase() {
        if (recording() && !recorded_.isEmpty()) writeReferences(recorded_);
    }

    void rendersAsRecorded_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QSize>("physical");
        QTest::addColumn<int>("over");
        for (size_t i = 0; i < tableScreens().size(); ++i)
            for (QSize s : {QSize(1920, 1080), QSize(1366, 768)}) {
                std::vector<Over> cases = {Over::Nothing};
                for (Over o : oversOf(tableScreens()[i]).over) cases.push_back(o);
                for (Over o : cases)
                    QTest::addRow("%s %dx%d%s", tableScreens()[i].name, s.width(), s.height(),
                                  kOverNames[int(o)])
                        << int(i) << s << int(o);
            }
    }
    void rendersAsRecorded() {
        QFETCH(int, screen);
        QFETCH(QSize, physical);
        QFETCH(int, over);
        const TableScreen& sc = tableScreens()[size_t(screen)];
        const QString name =
            QStringLiteral("%1 %2").arg(QString::fromLatin1(QTest::currentDataTag()), scaleTag());
        GifsAtRest gifs;
        TestApp t((QSizeF(physical) / screenScale()).toSize());
        QVERIFY(openAtRest(t, sc, Over(over) == Over::Bets));
        if (Over(over) == Over::History) openHistory(t);
        if (Over(over) == Over::Neighbours)
            qobject_cast<Timer36View*>(t.nav().topPage())->openNeighbourDialog();
        if (Over(over) == Over::Rules)
            QVERIFY(t.nav().pushNamed(QString::fromLatin1(oversOf(sc).rulesRoute)));
        // What the dialog or page loads comes, and its opening is over.
        if (Over(over) > Over::Bets) {
            t.timers.advance(1000);
            settle();
        }
        QCOMPARE(t.window->devicePixelRatio(), screenScale());
        const QImage img = rendered(*t.window);
        // Painted once more from scratch, the screen is the same: nothing in it moves at rest.
        t.window->update();
        settle();
        const QString print = fingerprint(img);
        QCOMPARE(fingerprint(rendered(*t.window)), print);

        const QString stem = fileStem(name);
        if (recording()) {
            recorded_.insert(name, print);
            img.save(stem + QStringLiteral(".recorded.png"));
            return;
        }
        QVERIFY2(references_.contains(name),
                 qPrintable(QStringLiteral("no reference for ") + name));
        if (references_.value(name) == print) return;
        img.save(stem + QStringLiteral(".actual.png"));
        QString detail = QStringLiteral("actual picture: %1.actual.png").arg(stem);
        const QImage recorded(stem + QStringLiteral(".recorded.png"));
        if (!recorded.isNull() &&
            fingerprint(recorded.convertToFormat(QImage::Format_ARGB32)) == references_.value(name))
            detail += QStringLiteral("; %1; difference picture: %2.diff.png")
                          .arg(writeDifference(recorded.convertToFormat(QImage::Format_ARGB32), img,
                                               stem + QStringLiteral(".diff.png")))
                          .arg(stem);
        QFAIL(qPrintable(QStringLiteral("%1 renders differently from its recording (%2 != %3); %4")
                             .arg(name, print, references_.value(name), detail)));
    }
};

QTEST_MAIN(TestScreenPixels)
#include "test_screen_pixels.moc"
