/*
 * Gathers the client's settings in layers and derives addresses and file paths from them. load()
 * starts from the built-in defaults and applies the file, the environment and the arguments in
 * turn. A layer changes a field when it supplies a value, and a server address must also pass
 * validServerUrl(), so a bad address leaves the earlier layer's in force. The path of the settings
 * file also decides where the session is stored.
 */
#include "app/shell/settings.h"

#include "app/net/endpoint.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSettings, "kavra.settings", QtInfoMsg)

namespace kavra {

namespace {

// A base address must be absolute http(s) so that relative endpoint paths resolve under it.
bool validServerUrl(const QString& text) {
    // Strict mode rejects malformed text, where the tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void setUrl(QString& field, const QString& value, const char* what) {
    if (validServerUrl(value))
        field = value;
    else
        qCWarning(lcSettings) << "ignoring invalid" << what << "address:" << value;
}

}  // namespace

QString Settings::endpoint(const QString& path) const {
    return endpointUrl(restBaseUrl, path);
}

QString Settings::userEndpoint(const QString& pathBeforeId, const QString& userId) const {
    return endpointUrl(restBaseUrl, pathBeforeId, userId);
}

Settings::HostPort Settings::probeHostPort() const {
    if (!probeTarget.isEmpty()) {
        // The last colon separates the port: in "host:8080" it is at 4, so the port is read from
        // position 5. A missing colon or an empty host leaves ok false and falls through to the
        // REST server.
        const int colon = probeTarget.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = colon > 0 ? probeTarget.mid(colon + 1).toUInt(&ok) : 0;
        // toUInt() accepts 70000, which would be cut to a different port in 16 bits, so the range
        // is checked before the cast.
        if (ok && port > 0 && port < 65536)
            return {probeTarget.left(colon), static_cast<quint16>(port)};
        qCWarning(lcSettings) << "invalid probe target" << probeTarget
                              << "- probing the REST server";
    }
    const QUrl url(restBaseUrl);
    // Used when the address names no port; the default address names 7373, so the probe goes
    // there.
    const int fallback = url.scheme() == QLatin1String("https") ? 443 : 80;
    return {url.host(), static_cast<quint16>(url.port(fallback))};
}

QString Settings::standardIniPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Kavra/kavra.ini"));
}

QString Settings::defaultIniPath() {
    const QString env = qEnvironmentVariable("KAVRA_CONFIG");
    // A variable that is set but empty counts as unset.
    if (!env.isEmpty()) return env;
    return standardIniPath();
}

QString Settings::sessionStorePath() const {
    // An empty path means load() has not run, and the standard file is assumed.
    const QFileInfo ini(iniPath.isEmpty() ? standardIniPath() : iniPath);
    const QFileInfo standard(standardIniPath());
    // Absolute paths are compared, so a relative spelling of the standard file still leads to the
    // same session store.
    if (ini.absoluteFilePath() == standard.absoluteFilePath())
        return ini.absoluteDir().filePath(QStringLiteral("preferences.ini"));
    // Only the last suffix is dropped: "a.b.ini" gives "a.b.session.ini".
    return ini.absoluteDir().filePath(ini.completeBaseName() + QStringLiteral(".session.ini"));
}

void Settings::applyIni(const QString& path) {
    // A missing file is no error; the values set so far stay.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    QSettings ini(path, QSettings::IniFormat);
    // Each key is tested first, because reading an absent one would give an empty string in place
    // of the earlier value.
    if (ini.contains("rest_url")) setUrl(restBaseUrl, ini.value("rest_url").toString(), "REST");
    if (ini.contains("live_url")) setUrl(liveUrl, ini.value("live_url").toString(), "live");
    if (ini.contains("support_phone")) supportPhone = ini.value("support_phone").toString();
    if (ini.contains("support_email")) supportEmail = ini.value("support_email").toString();
    if (ini.contains("probe_target")) probeTarget = ini.value("probe_target").toString();
    if (ini.contains("probe_timeout_ms")) {
        bool ok = false;
        const int ms = ini.value("probe_timeout_ms").toInt(&ok);
        // Zero, negative or non-numeric text keeps the earlier timeout.
        if (ok && ms > 0) probeTimeoutMs = ms;
    }
}

void Settings::applyEnvironment() {
    const QString rest = qEnvironmentVariable("KAVRA_REST_URL");
    if (!rest.isEmpty()) setUrl(restBaseUrl, rest, "REST");
    const QString live = qEnvironmentVariable("KAVRA_LIVE_URL");
    if (!live.isEmpty()) setUrl(liveUrl, live, "live");
}

QStringList Settings::applyArguments(const QStringList& arguments) {
    QStringList problems;
    // Accepts both "--name=value" and "--name value". The second form moves i onto the value, so
    // the loop does not read it as an option: with the name at 0, the value comes from 1 and the
    // loop goes on at 2. A name at the very end is reported and yields nothing.
    auto valueOf = [&](int& i, const QString& name) -> std::optional<QString> {
        const QString arg = arguments[i];
        if (arg.startsWith(name + QLatin1Char('='))) return arg.mid(name.size() + 1);
        if (arg == name) {
            if (i + 1 < arguments.size()) return arguments[++i];
            problems << name + QStringLiteral(" needs a value");
        }
        return std::nullopt;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        if (auto v = valueOf(i, QStringLiteral("--rest-url"))) {
            // An empty value, as in "--rest-url=", fails this check and is reported too.
            if (validServerUrl(*v))
                restBaseUrl = *v;
            else
                problems << QStringLiteral("invalid --rest-url: ") + *v;
        } else if (auto l = valueOf(i, QStringLiteral("--live-url"))) {
            if (validServerUrl(*l))
                liveUrl = *l;
            else
                problems << QStringLiteral("invalid --live-url: ") + *l;
        }
    }
    for (const QString& p : problems) qCWarning(lcSettings) << p;
    return problems;
}

Settings Settings::load(const QStringList& arguments) {
    Settings s;
    QString ini = defaultIniPath();
    // The file must be known before the layers are applied, so this option is looked for ahead of
    // the others. If it is given more than once, the last one wins. The bound keeps i + 1 inside
    // the list, so a trailing "--config" is ignored.
    for (int i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("--config")) ini = arguments[i + 1];
    // Stored even when the file does not exist, since sessionStorePath() works from it.
    s.iniPath = ini;
    s.applyIni(ini);
    s.applyEnvironment();
    s.applyArguments(arguments);
    return s;
}

}  // namespace kavra
