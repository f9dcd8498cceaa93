/*
 * Asks the system to keep the display on, through the thread execution state on Windows and a
 * D-Bus screensaver inhibit elsewhere; enable() records the outcome in haveCookie_, which the
 * destructor reads to decide whether an inhibit must be released.
 */
#include "platform/keep_awake.h"

#include <QLoggingCategory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

Q_LOGGING_CATEGORY(lcAwake, "kavra.platform", QtInfoMsg)

namespace kavra {

namespace {
#ifndef Q_OS_WIN
const char* kService = "org.freedesktop.ScreenSaver";
const char* kPath = "/org/freedesktop/ScreenSaver";
#endif
}  // namespace

SystemKeepAwake::~SystemKeepAwake() {
#ifndef Q_OS_WIN
    if (haveCookie_) {
        QDBusInterface iface(kService, kPath, kService, QDBusConnection::sessionBus());
        if (iface.isValid()) iface.call(QStringLiteral("UnInhibit"), cookie_);
    }
#endif
}

bool SystemKeepAwake::enable() {
    // A repeat call reports the first outcome: after a refused inhibit it returns false again
    // without another bus call.
    if (enabled_) return haveCookie_;
    enabled_ = true;  // one attempt per run; later root builds call again and must stay cheap
#ifdef Q_OS_WIN
    // ES_CONTINUOUS makes the request last beyond this call; the result is the previous state,
    // with 0 meaning failure.
    haveCookie_ =
        SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) != 0;
    if (!haveCookie_) qCDebug(lcAwake) << "keep-awake: SetThreadExecutionState failed";
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcAwake) << "keep-awake: no session bus; the display may sleep";
        return false;
    }
    QDBusInterface iface(kService, kPath, kService, bus);
    if (!iface.isValid()) {
        qCDebug(lcAwake) << "keep-awake: no screensaver service on the session bus";
        return false;
    }
    QDBusReply<quint32> reply = iface.call(QStringLiteral("Inhibit"), QStringLiteral("Kavra Games"),
                                           QStringLiteral("Game in progress"));
    // Invalid on a D-Bus error or when the answer isn't a quint32.
    if (reply.isValid()) {
        cookie_ = reply.value();
        // A separate flag, so even a cookie of 0 gets released.
        haveCookie_ = true;
    } else {
        qCDebug(lcAwake) << "keep-awake: inhibit refused:" << reply.error().message();
    }
#endif
    return haveCookie_;
}

}  // namespace kavra
