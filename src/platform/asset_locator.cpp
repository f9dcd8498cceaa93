/*
 * Finds the assets folder and turns asset names into file paths inside it. root() searches when no
 * folder is set and keeps the result in the same static string that setRoot() writes, so an empty
 * string means "search again".
 */
#include "platform/asset_locator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef KAVRA_DEFAULT_ASSETS_DIR
#define KAVRA_DEFAULT_ASSETS_DIR ""
#endif

namespace kavra::assets {

namespace {
QString& overrideRoot() {
    static QString dir;
    return dir;
}

QString findRoot() {
    const QString env = qEnvironmentVariable("KAVRA_ASSETS_DIR");
    if (!env.isEmpty() && QFileInfo(env).isDir()) return QDir(env).absolutePath();
    // applicationDirPath() needs the application object. A first root() call made without it skips
    // these folders and keeps the fallback.
    if (QCoreApplication::instance()) {
        const QDir appDir(QCoreApplication::applicationDirPath());
        for (const char* rel : {"data/assets", "assets", "../assets"}) {
            const QString candidate = appDir.absoluteFilePath(QString::fromLatin1(rel));
            if (QFileInfo(candidate).isDir()) return QDir(candidate).absolutePath();
        }
    }
    return QString::fromUtf8(KAVRA_DEFAULT_ASSETS_DIR);
}
}  // namespace

QString root() {
    if (overrideRoot().isEmpty()) overrideRoot() = findRoot();
    return overrideRoot();
}

void setRoot(const QString& dir) { overrideRoot() = dir; }

QString resolve(const QString& assetPath) {
    QString rel = assetPath;
    if (rel.startsWith(QLatin1String("assets/"))) rel = rel.mid(7);
    // Cleaning first brings inner climbs to the front: "a/../../x" becomes "../x" and is refused
    // below.
    rel = QDir::cleanPath(rel);
    if (rel.isEmpty() || rel.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(rel)) return {};
    return QDir(root()).filePath(rel);
}

bool exists(const QString& assetPath) {
    const QString file = resolve(assetPath);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

}  // namespace kavra::assets
