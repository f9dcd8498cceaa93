#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace kavra::test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// What the server answers on one path.
struct CannedResponse {
    int status = 200;
    HeaderList headers;  // Content-Length and Connection are added by the server
    QByteArray body;
    bool hold = false;         // keep the answer until releaseHeld()
    bool closeSilent = false;  // close the connection without answering
    // Send `body` as chunks of a chunked answer over and over, for as long as the client reads,
    // instead of once with a Content-Length.
    bool endlessChunks = false;
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent
    HeaderList headers;
    QByteArray body;

    QList<QByteArray> headerValues(const QByteArray& name) const;
};

// A small HTTP/1.1 responder on loopback, one request per connection. Over a QSslServer it
// speaks HTTPS.
class HttpTestServer : public QObject {
    Q_OBJECT

public:
    // Takes ownership of `server`; a plain QTcpServer when none is given.
    explicit HttpTestServer(QTcpServer* server = nullptr, QObject* parent = nullptr);
    ~HttpTestServer() override;

    bool listen();
    quint16 port() const;
    QString url(const QString& pathAndQuery) const;

    // Answers for `path` (the target without its query). Unknown paths get 500.
    void setResponse(const QByteArray& path, const CannedResponse& response);
    void releaseHeld();

    const QList<RecordedRequest>& requests() const { return requests_; }
    // Bytes of endless answers written so far, and connections of them still open.
    qint64 endlessBytesWritten() const { return endlessBytes_; }
    int openEndless() const { return openEndless_; }
    // Held answers whose client is still connected.
    int openHeld() const;

private:
    struct Connection {
        QByteArray buffer;
        bool answered = false;
    };

    void accept();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const CannedResponse& response);
    void answerEndlessly(QTcpSocket* socket, const QByteArray& chunk);

    QTcpServer* server_;
    bool tls_;
    QHash<QByteArray, CannedResponse> responses_;
    QHash<QTcpSocket*, Connection> connections_;
    QList<QPair<QPointer<QTcpSocket>, CannedResponse>> held_;
    QList<RecordedRequest> requests_;
    qint64 endlessBytes_ = 0;
    int openEndless_ = 0;
};

}  // namespace kavra::test
