/*
 * Answers HTTP/1.1 requests on the loopback address with canned responses, one request per
 * connection. accept() takes each connection, onReadyRead() gathers bytes until a request is
 * complete, records it and looks up its path, and answer() writes the reply unless it is held back
 * or the connection is closed without one. All of it runs from socket signals, so the event loop
 * must turn, and listen() must succeed before url() gives a usable address.
 */
#include "app/net/http_test_server.h"

#include <QHostAddress>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

namespace kavra::test {

QList<QByteArray> RecordedRequest::headerValues(const QByteArray& name) const {
    QList<QByteArray> values;
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) values << value;
    }
    return values;
}

// Takes over the server it is given, or makes a plain one for null; a QSslServer switches url() to
// https.
HttpTestServer::HttpTestServer(QTcpServer* server, QObject* parent)
    : QObject(parent),
      server_(server ? server : new QTcpServer),
      tls_(qobject_cast<QSslServer*>(server_) != nullptr) {
    server_->setParent(this);
    // Emitted for plain connections at once and for TLS ones after a successful handshake.
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &HttpTestServer::accept);
}

HttpTestServer::~HttpTestServer() = default;

bool HttpTestServer::listen() {
    return server_->listen(QHostAddress::LocalHost);
}

quint16 HttpTestServer::port() const {
    return server_->serverPort();
}

QString HttpTestServer::url(const QString& pathAndQuery) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(pathAndQuery);
}

void HttpTestServer::setResponse(const QByteArray& path, const CannedResponse& response) {
    responses_.insert(path, response);
}

void HttpTestServer::releaseHeld() {
    // The list is emptied before anything is written, so a held response goes out once; clients
    // that have gone are skipped.
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, response] : held) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            answer(socket, response);
        }
    }
}

int HttpTestServer::openHeld() const {
    int open = 0;
    for (const auto& [socket, response] : held_) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) ++open;
    }
    return open;
}

void HttpTestServer::accept() {
    // One signal can stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connections_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            connections_.remove(socket);
            socket->deleteLater();
        });
        // Bytes may have come before readyRead was connected, and no further signal need follow
        // for them.
        if (socket->bytesAvailable() > 0) onReadyRead(socket);
    }
}

void HttpTestServer::onReadyRead(QTcpSocket* socket) {
    auto it = connections_.find(socket);
    // Whatever follows the first complete request on a connection is ignored.
    if (it == connections_.end() || it->answered) return;
    it->buffer += socket->readAll();

    const qsizetype headEnd = it->buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    const QList<QByteArray> lines = it->buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');

    // Built anew on each arrival and recorded only once the body is whole.
    RecordedRequest request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            contentLength = value.toLongLong();
        }
    }
    // The 4 is the blank line's length: with headEnd at 50 and a Content-Length of 10, 64 bytes
    // are needed.
    if (it->buffer.size() < headEnd + 4 + contentLength) return;  // body still arriving
    request.body = it->buffer.mid(headEnd + 4, contentLength);
    it->answered = true;
    requests_.append(request);

    // Routes are keyed without the query, so "/a?b=1" finds "/a"; an unknown path gets a 500.
    const qsizetype query = request.target.indexOf('?');
    const QByteArray path = query < 0 ? request.target : request.target.left(query);
    const CannedResponse response =
        responses_.value(path, CannedResponse{500, {}, "no such route", false, false});
    if (response.closeSilent) {
        socket->disconnectFromHost();
    } else if (response.hold) {
        held_.append({QPointer<QTcpSocket>(socket), response});
    } else {
        answer(socket, response);
    }
}

void HttpTestServer::answer(QTcpSocket* socket, const CannedResponse& response) {
    if (response.endlessChunks) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        head += "Transfer-Encoding: chunked\r\n\r\n";
        socket->write(head);
        // Chunk sizes are hexadecimal: 26 bytes are announced as "1a". The body must not be empty,
        // as a chunk of size 0 ends the stream.
        const QByteArray chunk =
            QByteArray::number(response.body.size(), 16) + "\r\n" + response.body + "\r\n";
        ++openEndless_;
        connect(socket, &QTcpSocket::disconnected, this, [this] { --openEndless_; });
        connect(socket, &QTcpSocket::bytesWritten, this,
                [this, socket, chunk] { answerEndlessly(socket, chunk); });
        answerEndlessly(socket, chunk);
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost();  // sends what is buffered first
}

void HttpTestServer::answerEndlessly(QTcpSocket* socket, const QByteArray& chunk) {
    // Keeps a little queued, so that the writes follow the reader's pace and nothing piles up
    // in this process.
    constexpr qint64 kQueued = 256 * 1024;
    // A slow reader stops the loop at 256 KiB, overshot by less than one chunk, and bytesWritten
    // starts it again.
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kQueued) {
        socket->write(chunk);
        // Counts bytes handed to the socket, chunk framing included, not bytes the client has
        // read.
        endlessBytes_ += chunk.size();
    }
}

}  // namespace kavra::test
