/*
 * Reads a JSON object that maps family names to font files, loads each file into Qt's font
 * database and collects the names that worked.
 */
#include "ui/fonts.h"

#include "platform/asset_locator.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFonts, "kavra.ui")

namespace kavra::fonts {

QStringList registerBundledFonts() {
    QStringList registered;
    QFile manifest(assets::resolve(QStringLiteral("assets/fonts/fonts.json")));
    if (!manifest.open(QIODevice::ReadOnly)) {
        qCDebug(lcFonts) << "no font manifest at" << manifest.fileName();
        return registered;
    }
    // Malformed JSON yields an empty object, so nothing is registered and no message is logged.
    const QJsonObject map = QJsonDocument::fromJson(manifest.readAll()).object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString file = assets::resolve(it.value().toString());
        // -1 is also what Qt returns for a failed load, so both cases reach the same skip below.
        const int id = file.isEmpty() ? -1 : QFontDatabase::addApplicationFont(file);
        const QStringList families = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCDebug(lcFonts) << "font" << it.key() << "could not be loaded from" << file;
            continue;
        }
        // A font file may carry another family name than its key; the substitution lets a QFont
        // requested by key find it.
        if (families.first() != it.key()) QFont::insertSubstitution(it.key(), families.first());
        registered << it.key();
    }
    return registered;
}

}  // namespace kavra::fonts
