#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace sio {

struct Options {
    // http(s)://host:port (ws and wss are accepted too). TLS for https/wss with the ordinary
    // certificate verification; errors are never ignored. The path of the URL is not used:
    // the client always talks to the root namespace "/" under `path`.
    QUrl url;
    QString path = QStringLiteral("/socket.io/");
    // In order of preference. The first opens the session; with "polling" first and
    // "websocket" also listed, the session moves to a websocket when the server offers it.
    QStringList transports{QStringLiteral("polling"), QStringLiteral("websocket")};
    bool autoConnect = true;  // connect on the next event-loop turn after construction
    bool reconnection = true;
    int reconnectionAttempts = -1;  // -1: unlimited
    int reconnectionDelayMs = 1000;
    int reconnectionDelayMaxMs = 5000;
    double randomizationFactor = 0.5;
    int connectTimeoutMs = 20000;  // per attempt, until the namespace is connected
    // Largest message accepted from the server (one websocket message or one polling body).
    qint64 maxIncomingBytes = 1'000'000;
    // Only to trust an extra CA (tests); the default configuration verifies against the system.
    std::optional<QSslConfiguration> sslConfiguration;
};

}  // namespace sio
