#include "platform/reachability.h"

#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

Q_LOGGING_CATEGORY(lcReach, "kavra.platform", QtInfoMsg)

namespace kavra {

TcpReachability::TcpReachability(QString host, quint16 port, int timeoutMs, QObject* parent)
    : Reachability(parent), host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {
#ifdef Q_OS_WIN
    // Windows' backend asks the network list manager over COM on this thread, and a system
    // whose manager does not answer (Wine's) would hold the start-up there for good; the
    // periodic probe notices a change within its interval instead.
    qCDebug(lcReach) << "relying on periodic probes for network changes";
#else
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        QNetworkInformation* info = QNetworkInformation::instance();
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                &Reachability::networkChanged);
        connect(info, &QNetworkInformation::transportMediumChanged, this,
                &Reachability::networkChanged);
    } else {
        qCDebug(lcReach) << "no network-information backend; relying on periodic probes";
    }
#endif
}

void TcpReachability::check(QObject* context, std::function<void(bool)> done) {
    auto* socket = new QTcpSocket(this);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    QPointer<QObject> guard = context;
    const bool hasContext = context != nullptr;
    // Each connection below holds its own copy of this lambda, so the "finished" mark sits on the
    // socket they share. The first outcome sets it before abort(), and later signals return early.
    auto finish = [socket, guard, hasContext, done = std::move(done)](bool ok) {
        if (socket->property("finished").toBool()) return;
        socket->setProperty("finished", true);
        socket->abort();
        socket->deleteLater();
        if (!hasContext || guard) done(ok);
    };
    connect(socket, &QTcpSocket::connected, socket, [finish] { finish(true); });
    connect(socket, &QTcpSocket::errorOccurred, socket, [finish] { finish(false); });
    connect(timer, &QTimer::timeout, socket, [finish] { finish(false); });
    // Started before the connect, so the host lookup counts towards the limit too.
    timer->start(timeoutMs_);
    socket->connectToHost(host_, port_);
}

}  // namespace kavra
