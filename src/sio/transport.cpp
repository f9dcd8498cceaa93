/*
 * Holds what the transports share: their configuration, their listener and the building of the
 * endpoint URL for each request.
 */
#include "sio/transport.h"

#include <QRandomGenerator>
#include <QUrlQuery>

namespace sio {

Transport::Transport(TransportConfig config, TransportListener* listener, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_listener(listener) {}

QUrl Transport::endpoint(bool websocket) {
    QUrl url = m_config.url;
    const QString scheme = url.scheme().toLower();
    // Either scheme family works for either transport: a wss base gives https for polling, and an
    // http base gives ws for a websocket.
    const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    if (websocket)
        url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    else
        url.setScheme(secure ? QStringLiteral("https") : QStringLiteral("http"));
    url.setPath(m_config.path);
    url.setFragment(QString());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"),
                       websocket ? QStringLiteral("websocket") : QStringLiteral("polling"));
    if (!m_config.sid.isEmpty()) query.addQueryItem(QStringLiteral("sid"), m_config.sid);
    // Cache buster for intermediaries that would otherwise answer a poll from a cache.
    if (!websocket) {
        // Zero means not started yet. The random start makes repeated values unlikely between
        // transports, and the increment changes the URL on each request. In base 36, a start of 35
        // first yields "10".
        if (m_requestCounter == 0) m_requestCounter = QRandomGenerator::global()->generate();
        query.addQueryItem(QStringLiteral("t"), QString::number(++m_requestCounter, 36));
    }
    url.setQuery(query);
    return url;
}

}  // namespace sio
