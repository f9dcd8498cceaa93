#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kavra {

namespace {

#ifndef Q_OS_WIN
// The store holds the signed-in user id, which most REST calls take as their only credential,
// so the file is the user's alone, and so is the folder it lives in where that folder is the
// application's own (made by the store, or the standard settings folder). A folder that the
// user named with a settings file elsewhere (/tmp, say) keeps the modes the user gave it.
constexpr QFile::Permissions kFileMode = QFile::ReadOwner | QFile::WriteOwner;  // 0600
constexpr QFile::Permissions kFolderMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;  // 0700

QString standardFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Kavra"));
}

// Before anything is written: the folder and an empty file made with the user's modes, so that
// no secret ever lies in a file others may read. Writes replace the file with a copy that
// keeps the modes of the one it replaces; keepFilePrivate() checks after each of them.
void makePrivate(const QString& path) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, kFolderMode);
    } else if (QFileInfo(folder).canonicalFilePath() ==
               QFileInfo(standardFolder()).canonicalFilePath()) {
        QFile::setPermissions(folder, kFolderMode);
    }
    if (!file.exists()) {
        QFile created(path);
        if (created.open(QIODevice::WriteOnly)) created.close();
    }
    if (QFileInfo::exists(path)) QFile::setPermissions(path, kFileMode);
}

void keepFilePrivate(const QString& path) {
    if (QFile::permissions(path) != kFileMode) QFile::setPermissions(path, kFileMode);
}
#else
// The settings folder under the user's own profile is the user's already.
void makePrivate(const QString&) {}
void keepFilePrivate(const QString&) {}
#endif

}  // namespace

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : settings_(iniPath.isEmpty() ? std::make_unique<QSettings>(
                                        QSettings::IniFormat, QSettings::UserScope,
                                        QStringLiteral("Kavra"), QStringLiteral("preferences"))
                                  : std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
    makePrivate(settings_->fileName());
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
SettingsPreferences::~SettingsPreferences() = default;

std::optional<QString> SettingsPreferences::getString(const QString& key) const {
    const QVariant v = settings_->value(key);
    // An absent key becomes nullopt rather than an empty string.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

bool SettingsPreferences::setString(const QString& key, const QString& value) {
    settings_->setValue(key, value);
    settings_->sync();
    keepFilePrivate(settings_->fileName());
    return settings_->status() == QSettings::NoError;
}

bool SettingsPreferences::remove(const QString& key) {
    settings_->remove(key);
    settings_->sync();
    keepFilePrivate(settings_->fileName());
    return settings_->status() == QSettings::NoError;
}

}  // namespace kavra
