/*
 * Keeps text values in an INI file through QSettings, syncing after each write so that the
 * returned flag covers the file access and not only the change in memory.
 */
#include "platform/preferences.h"

#include <QSettings>

namespace kavra {

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : settings_(iniPath.isEmpty()
                    ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("Kavra"), QStringLiteral("preferences"))
                    : std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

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
    return settings_->status() == QSettings::NoError;
}

bool SettingsPreferences::remove(const QString& key) {
    settings_->remove(key);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace kavra
