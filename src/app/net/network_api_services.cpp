#include "app/net/network_api_services.h"

#include "app/net/my_http_overrides.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

namespace kavra {

namespace {

Q_LOGGING_CATEGORY(lcNet, "kavra.net", QtInfoMsg)

// Set on a reply that we abort ourselves (its time-out ran out, or its answer grew too large),
// so that the cancellation it causes is not mistaken for any other.
constexpr char kAbortedTag[] = "kavraAborted";

// The largest answer read, its body as it arrives (after any decompression). The largest
// answers the client reads are the transfer lists, a few hundred bytes a row and at most
// kMaxListRows rows, so well under 200 KB; 2 MiB leaves ten times that and twice the live
// channel's message cap, while a hostile or broken server can no longer fill the memory with
// an endless or huge body (a decoded JSON document takes up to about ten times its text).
constexpr qint64 kMaxAnswerBytes = 2 * 1024 * 1024;

// A format failure's detail quotes the parser's message, which repeats the offending token; a
// number five megabytes long would be repeated whole into the log and the history panels.
constexpr qsizetype kMaxFailureDetailChars = 200;

QString boundedDetail(QString detail) {
    if (detail.size() <= kMaxFailureDetailChars) return detail;
    const qsizetype full = detail.size();
    detail.truncate(kMaxFailureDetailChars);
    return detail + QStringLiteral("... (%1 characters)").arg(full);
}

constexpr char kJsonContentType[] = "application/json; charset=UTF-8";

enum class Charset { Utf8, Latin1, Ascii };

// The charset named by a Content-Type value; ISO-8859-1 where it names none or one we do not read.
Charset charsetOf(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset") continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        value = value.toLower();
        if (value == "utf-8" || value == "utf8") return Charset::Utf8;
        if (value == "us-ascii" || value == "ascii") return Charset::Ascii;
        return Charset::Latin1;  // iso-8859-1, its aliases, and everything we do not read
    }
    return Charset::Latin1;
}

std::optional<QString> decodeBody(const QByteArray& contentType, const QByteArray& body) {
    switch (charsetOf(contentType)) {
        case Charset::Utf8: {
            // Stateless: a sequence cut off at the end of the body counts as invalid.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = decoder.decode(body);
            if (decoder.hasError()) return std::nullopt;
            return text;
        }
        case Charset::Ascii:
            for (const char c : body) {
                if (static_cast<unsigned char>(c) > 0x7F) return std::nullopt;
            }
            return QString::fromLatin1(body);
        case Charset::Latin1:
            return QString::fromLatin1(body);
    }
    return std::nullopt;
}

ApiFailure undecodable(const QByteArray& contentType) {
    return ApiFailure::format(
        QStringLiteral("FormatException: response body is not valid in its charset (%1)")
            .arg(QString::fromLatin1(contentType)));
}

ApiFailure answerTooLarge() {
    return ApiFailure::format(
        QStringLiteral("FormatException: answer larger than %1 bytes").arg(kMaxAnswerBytes));
}

ApiResult noInternet() {
    return ApiResult::failure(
        ApiFailure::fromApp(FetchDataException(QStringLiteral("No Internet Connection"))));
}

// Failures of the connection itself, before or while the answer arrives.
bool isSocketLevel(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return true;
        default:
            return false;
    }
}

// Failures that leave no usable HTTP answer even when a status line was read.
bool isTransportFailure(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::InsecureRedirectError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolFailure:
            return true;
        default:
            return false;
    }
}

ApiResult interpret(QNetworkReply* reply) {
    const QNetworkReply::NetworkError error = reply->error();
    if (isSocketLevel(error)) return noInternet();
    if (error == QNetworkReply::SslHandshakeFailedError) {
        return ApiResult::failure(
            ApiFailure::other(QStringLiteral("HandshakeException: ") + reply->errorString()));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportFailure(error) || !status.isValid()) {
        return ApiResult::failure(ApiFailure::other(reply->errorString()));
    }
    // Every other error Qt reports here only restates the HTTP status, which we map ourselves.
    return NetworkApiServices::returnRequest(status.toInt(), reply->rawHeader("Content-Type"),
                                             reply->readAll());
}

}  // namespace

NetworkApiServices::NetworkApiServices(int timeoutMs, QObject* parent)
    : QObject(parent),
      manager_(MyHttpOverrides::current().createManager(this)),
      timeoutMs_(timeoutMs) {
    if (!manager_) manager_ = new QNetworkAccessManager(this);
}

NetworkApiServices::~NetworkApiServices() = default;

void NetworkApiServices::getGetApiResponse(const QString& url, ApiCallback done) {
    send(Method::Get, url, {}, std::move(done));
}

void NetworkApiServices::getPostApiResponse(const QString& url, const Json& data,
                                            ApiCallback done) {
    // ensure_ascii off: non-ASCII texts go out as UTF-8, not as \u escapes.
    const std::string encoded = data.dump(-1, ' ', false, Json::error_handler_t::replace);
    send(Method::Post, url, QByteArray::fromStdString(encoded), std::move(done));
}

void NetworkApiServices::deliverLater(ApiCallback done, ApiResult result) {
    // The callback runs from its own event-loop task: never inside the call that started the
    // request, and never inside Qt's signal emission, so it may destroy this object freely.
    // If this object is destroyed first, the callback is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
        Qt::QueuedConnection);
}

void NetworkApiServices::send(Method method, const QString& url, const QByteArray& body,
                              ApiCallback done) {
    const char* verb = method == Method::Get ? "GET" : "POST";
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    QString invalid;
    if (!target.isValid()) {
        invalid = QStringLiteral("Malformed URL: ") + target.errorString();
    } else if (scheme.isEmpty()) {
        invalid = QStringLiteral("No scheme specified in URL \"%1\"").arg(url);
    } else if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        invalid = QStringLiteral("Unsupported URL scheme \"%1\" in \"%2\"").arg(scheme, url);
    } else if (target.host().isEmpty()) {
        invalid = QStringLiteral("No host specified in URL \"%1\"").arg(url);
    }
    if (!invalid.isEmpty()) {
        qCWarning(lcNet) << verb << "refused:" << invalid;
        deliverLater(std::move(done), ApiResult::failure(ApiFailure::other(invalid)));
        return;
    }

    QNetworkRequest request(target);
    // Calls share nothing: no cookie is kept from one answer for the next request.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QNetworkReply* reply = nullptr;
    if (method == Method::Get) {
        // Only within the origin asked for: a redirect to another host, port or scheme would
        // hand the answer of a server the settings never named to the screens. It fails the
        // call like the redirects Qt refuses by itself (to http, to other schemes).
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
        reply = manager_->get(request);
    } else {
        request.setRawHeader("Content-Type", kJsonContentType);
        // A redirected POST would either be re-sent elsewhere or turned into a GET; neither is
        // what the caller asked for, so the redirect status is reported like any other.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        reply = manager_->post(request, body);
    }
    // The path and the status only: bodies may carry passwords and PINs.
    qCDebug(lcNet) << verb << target.path();

    // Whichever comes first, the answer or the deadline, settles the call; the other is ignored.
    auto settled = std::make_shared<bool>(false);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);

    // Settles the call with `result` and drops the reply, whose answer is no longer wanted.
    auto abandon = [this, reply, deadline, settled, done](ApiResult result) {
        if (*settled) return;
        *settled = true;
        deadline->stop();
        reply->setProperty(kAbortedTag, true);
        reply->abort();  // emits finished(), which skips the tagged reply
        reply->deleteLater();
        deliverLater(done, std::move(result));
    };

    connect(deadline, &QTimer::timeout, this, [abandon, verb, path = target.path()] {
        qCWarning(lcNet) << verb << path << "timed out";
        abandon(ApiResult::failure(ApiFailure::timeout()));
    });

    // The size is checked as the answer arrives, from its announced length and from what has
    // been received, so that no more than about the bound is ever held.
    auto tooLarge = [abandon, verb, path = target.path()](qint64 bytes) {
        qCWarning(lcNet) << verb << path << "answer refused: at least" << bytes << "bytes";
        abandon(ApiResult::failure(answerTooLarge()));
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, tooLarge] {
        bool known = false;
        const qint64 announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > kMaxAnswerBytes) tooLarge(announced);
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, tooLarge] {
        if (reply->bytesAvailable() > kMaxAnswerBytes) tooLarge(reply->bytesAvailable());
    });

    connect(reply, &QNetworkReply::finished, this,
            [this, reply, deadline, settled, done, verb, path = target.path()] {
                if (reply->property(kAbortedTag).toBool() || *settled) return;
                *settled = true;
                deadline->stop();
                reply->deleteLater();
                const int status =
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (reply->error() == QNetworkReply::NoError) {
                    qCDebug(lcNet) << verb << path << "->" << status;
                } else {
                    qCDebug(lcNet) << verb << path << "->" << status << reply->error();
                }
                deliverLater(done, interpret(reply));
            });

    deadline->start(timeoutMs_);
}

ApiResult NetworkApiServices::returnRequest(int statusCode, const QByteArray& contentTypeHeader,
                                            const QByteArray& body) {
    // Whatever its status: a refusal's body is shown, and is no smaller a risk.
    if (body.size() > kMaxAnswerBytes) return ApiResult::failure(answerTooLarge());
    switch (statusCode) {
        case 200: {
            const std::optional<QString> text = decodeBody(contentTypeHeader, body);
            if (!text) return ApiResult::failure(undecodable(contentTypeHeader));
            const std::string utf8 = text->toStdString();
            // Checked before the parser builds anything (see json::maxDepth()).
            if (!json::depthWithin(utf8)) {
                return ApiResult::failure(ApiFailure::format(
                    QStringLiteral("FormatException: answer nests deeper than %1 levels")
                        .arg(json::maxDepth())));
            }
            try {
                return ApiResult::success(Json::parse(utf8));
            } catch (const Json::exception& e) {  // syntax errors, numbers out of range
                return ApiResult::failure(ApiFailure::format(boundedDetail(
                    QStringLiteral("FormatException: ") + QString::fromUtf8(e.what()))));
            }
        }
        case 400:
        case 404: {
            const std::optional<QString> text = decodeBody(contentTypeHeader, body);
            if (!text) return ApiResult::failure(undecodable(contentTypeHeader));
            if (statusCode == 400)
                return ApiResult::failure(ApiFailure::fromApp(BadRequestException(*text)));
            return ApiResult::failure(ApiFailure::fromApp(UnauthorisedException(*text)));
        }
        default:
            return ApiResult::failure(ApiFailure::fromApp(FetchDataException(
                QStringLiteral("Error accrued while communicating with server with status code") +
                QString::number(statusCode))));
    }
}

}  // namespace kavra
