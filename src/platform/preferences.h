#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace kavra {

// Key-value store with text values (the persisted session lives here).
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual std::optional<QString> getString(const QString& key) const = 0;
    // Returns the store's success flag once the value is written.
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& key) = 0;
};

// QSettings (INI file) behind the interface. Outside Windows the file is readable by the user
// alone (0600), and so is its folder (0700) when the store makes it or it is the standard
// settings folder.
class SettingsPreferences final : public Preferences {
public:
    // Without a path, the INI file lives in the user's configuration folder.
    explicit SettingsPreferences(const QString& iniPath = {});
    ~SettingsPreferences() override;

    std::optional<QString> getString(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace kavra
