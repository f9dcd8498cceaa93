#pragma once

#include "app/net/api_result.h"
#include "app/net/base_api_services.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

namespace kavra {

// The REST client: a GET and a POST of a JSON body, each bounded by a time-out, with every HTTP
// status other than 200 turned into an AppException kind. Instances are interchangeable; each
// repository owns one. Destroying an instance drops the callbacks of its calls still in flight.
class NetworkApiServices : public QObject, public BaseApiServices {
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 10000;

    // `timeoutMs` bounds the wait for the whole response of each call.
    explicit NetworkApiServices(int timeoutMs = kDefaultTimeoutMs, QObject* parent = nullptr);
    ~NetworkApiServices() override;

    void getGetApiResponse(const QString& url, ApiCallback done) override;
    void getPostApiResponse(const QString& url, const Json& data, ApiCallback done) override;

    // Maps a received response to the decoded JSON value of its body or to a failure:
    // 200 -> JSON (Format failure if the body is not JSON), 400 -> BadRequestException(body),
    // 404 -> UnauthorisedException(body), anything else -> FetchDataException. The body is read
    // in the charset that `contentTypeHeader` names (UTF-8, ISO-8859-1 or US-ASCII; ISO-8859-1
    // when it names none or another one); undecodable bytes are a Format failure.
    static ApiResult returnRequest(int statusCode, const QByteArray& contentTypeHeader,
                                   const QByteArray& body);

private:
    enum class Method { Get, Post };

    void send(Method method, const QString& url, const QByteArray& body, ApiCallback done);
    void deliverLater(ApiCallback done, ApiResult result);

    QNetworkAccessManager* manager_;
    int timeoutMs_;
};

}  // namespace kavra
