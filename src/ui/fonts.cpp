/*
 * Registers the font files named in a JSON manifest, whose keys are the family names to answer to
 * and whose values are asset paths. Entries are handled independently, so one that fails to load
 * doesn't stop the rest.
 */
#include "ui/fonts.h"

#include "platform/asset_locator.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFonts, "kavra.ui", QtInfoMsg)

namespace kavra::fonts {

QStringList registerBundledFonts() {
    QStringList registered;
    QFile manifest(assets::resolve(QStringLiteral("assets/fonts/fonts.json")));
    if (!manifest.open(QIODevice::ReadOnly)) {
        qCDebug(lcFonts) << "no font manifest at" << manifest.fileName();
        return registered;
    }
    // Malformed JSON, or a root that isn't an object, gives an empty map and so an empty result.
    const QJsonObject map = QJsonDocument::fromJson(manifest.readAll()).object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString file = assets::resolve(it.value().toString());
        const int id = file.isEmpty() ? -1 : QFontDatabase::addApplicationFont(file);
        const QStringList families =
            id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCDebug(lcFonts) << "font" << it.key() << "could not be loaded from" << file;
            continue;
        }
        // A file's own family name may differ from its key; the substitution leads requests for
        // the key to it.
        if (families.first() != it.key()) QFont::insertSubstitution(it.key(), families.first());
        registered << it.key();
        // Texts drawn in the widgets' own font get the bundled default family too, rather than
        // whatever the system offers (a serif face under some Windows set-ups).
        if (it.key() == kDefaultFamily && QGuiApplication::instance()) {
            // Starting from the current font keeps its size and weight; only the family changes.
            QFont base = QGuiApplication::font();
            base.setFamilies({families.first()});
            QGuiApplication::setFont(base);
        }
    }
    return registered;
}

}  // namespace kavra::fonts
