#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace kavra {

// Where the servers are and what the help dialog offers. Read from an INI file, then the
// environment (KAVRA_REST_URL, KAVRA_LIVE_URL), then the command line (--rest-url, --live-url),
// each overriding the one before.
struct Settings {
    QString restBaseUrl = QStringLiteral("http://127.0.0.1:7373/api/");
    QString liveUrl = QStringLiteral("http://127.0.0.1:7373");
    QString supportPhone = QStringLiteral("+1 555 0100 365");
    QString supportEmail = QStringLiteral("support@kavra.example");
    // Reachability probe target, "host:port"; empty means the REST server's own host and port.
    QString probeTarget;
    int probeTimeoutMs = 3000;

    // A full endpoint URL from a path relative to the REST base address ("login",
    // "profile/42", "divi_36_last_result?user_id=42").
    QString endpoint(const QString& path) const;
    // The endpoint of a path that ends in the user id ("profile/", "senderTransferList?user_id=").
    // The id is percent-encoded, so whatever is stored can only ever be that last part.
    QString userEndpoint(const QString& pathBeforeId, const QString& userId) const;

    // The host and port the reachability probe connects to.
    struct HostPort {
        QString host;
        quint16 port = 0;
    };
    HostPort probeHostPort() const;

    // The settings file that load() read (or would have read: it need not exist).
    QString iniPath;

    // The INI file in the user's configuration folder, unless KAVRA_CONFIG or --config names one.
    static QString defaultIniPath();
    // The INI file in the user's configuration folder, whatever the environment says.
    static QString standardIniPath();
    // Where the session ("token", "device") is kept: beside the settings file, so that two
    // instances started with two settings files are two players. With the standard settings
    // file it is "preferences.ini" in the same folder; beside a named file "x.ini" it is
    // "x.session.ini".
    QString sessionStorePath() const;
    static Settings load(const QStringList& arguments);
    void applyIni(const QString& path);
    void applyEnvironment();
    // Unknown options are left alone (the host has its own); bad values are reported.
    QStringList applyArguments(const QStringList& arguments);
};

}  // namespace kavra
