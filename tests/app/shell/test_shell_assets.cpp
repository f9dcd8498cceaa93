/*
 * Checks the asset files against the code that names them. The sources are scanned for quoted
 * asset paths, and each path found must resolve to a file that decodes as a picture or starts like
 * an MP3. Further tests compare the font manifest with the families that get registered, and check
 * that the locator refuses names leading outside the asset folder. The scan needs KAVRA_SOURCE_DIR
 * to point at the source tree.
 */
#include "platform/asset_locator.h"
#include "ui/fonts.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace kavra;

namespace {

// Every asset path written as a literal in the application's code.
QStringList assetPathsInCode() {
    // With the variable unset this is just "/src". The check for an empty list in the asset test
    // is there so that a scan finding nothing does not pass.
    const QString src = qEnvironmentVariable("KAVRA_SOURCE_DIR") + "/src";
    // The quotes must enclose the whole path, so names put together at run time are not found by
    // the scan.
    static const QRegularExpression literal(
        R"re("(assets/[A-Za-z0-9_./-]+\.(?:png|gif|mp3|jpg|ttf|json))")re");
    QStringList paths;
    QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) paths << m.next().captured(1);
    }
    paths.removeDuplicates();
    paths.sort();
    return paths;
}

// Accepts an ID3 tag or an MPEG frame header, whose first 11 bits are set: FF FB passes because FB
// & E0 is E0. The casts matter where char is signed, as 0xFF would then compare as -1.
bool looksLikeMp3(const QByteArray& head) {
    if (head.startsWith("ID3")) return true;
    return head.size() >= 2 && static_cast<uchar>(head[0]) == 0xFF &&
           (static_cast<uchar>(head[1]) & 0xE0) == 0xE0;
}

}  // namespace

class TestShellAssets : public QObject {
    Q_OBJECT
private slots:
    void everyAssetUsedInCodeExistsAndDecodes() {
        const QStringList paths = assetPathsInCode();
        QVERIFY(!paths.isEmpty());
        for (const QString& path : paths) {
            const QString file = assets::resolve(path);
            QVERIFY2(QFileInfo(file).isFile(), qPrintable("missing asset " + path));
            if (path.endsWith(".png") || path.endsWith(".jpg") || path.endsWith(".gif")) {
                QImageReader reader(file);
                QVERIFY2(!reader.read().isNull(), qPrintable("undecodable picture " + path));
                // A GIF with a single frame would decode well and still stand still.
                if (path.endsWith(".gif"))
                    QVERIFY2(reader.imageCount() > 1, qPrintable("GIF does not animate " + path));
            } else if (path.endsWith(".mp3")) {
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QVERIFY2(looksLikeMp3(f.read(4)), qPrintable("not an MP3 " + path));
            }
        }
    }

    // The manifest's top-level keys are the family names. A family must be listed there and also
    // be reported as registered.
    void bundledFontsAnswerToTheirFamilyNames() {
        QFile manifest(assets::resolve("assets/fonts/fonts.json"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        const QStringList expected = QJsonDocument::fromJson(manifest.readAll()).object().keys();
        const QStringList registered = fonts::registerBundledFonts();
        for (const char* family :
             {"roboto", "lora_bold", "lora_semi_bold", "Aclonica", "Poppins"}) {
            QVERIFY2(expected.contains(QLatin1String(family)),
                     qPrintable("no font for " + QString(family)));
            QVERIFY2(registered.contains(QLatin1String(family)),
                     qPrintable("font not registered: " + QString(family)));
        }
    }

    // Covers a step up right after the prefix, an absolute path, and a step up from a subfolder. A
    // refused name resolves to an empty string.
    void assetNamesCannotClimbOutOfTheFolder() {
        QVERIFY(assets::resolve("assets/../CMakeLists.txt").isEmpty());
        QVERIFY(assets::resolve("/etc/passwd").isEmpty());
        QVERIFY(!assets::exists("assets/sounds/../../README.md"));
    }
};

// Registering fonts needs a GUI application object.
QTEST_MAIN(TestShellAssets)
#include "test_shell_assets.moc"
