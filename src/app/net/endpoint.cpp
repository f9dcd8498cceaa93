#include "app/net/endpoint.h"

#include <QLoggingCategory>
#include <QUrl>

namespace kavra {

namespace {
Q_LOGGING_CATEGORY(lcEndpoint, "kavra.net", QtInfoMsg)
}  // namespace

QString endpointUrl(const QString& restBase, const QString& path) {
    QString url = restBase;
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return url + path;
}

QString endpointUrl(const QString& restBase, const QString& pathBeforeId, const QString& userId,
                    const QString& afterId) {
    return endpointUrl(
        restBase, pathBeforeId + QString::fromLatin1(QUrl::toPercentEncoding(userId)) + afterId);
}

Json requestBody(const BodyKeys& keys, std::initializer_list<Json> values) {
    Json body = Json::object();
    auto value = values.begin();
    for (const char* key : keys) {
        if (!key || value == values.end()) break;
        body[key] = *value++;
    }
    return body;
}

bool bodyMatches(const BodyKeys& keys, const Json& body) {
    if (!body.is_object()) return false;
    auto member = body.begin();
    for (const char* key : keys) {
        if (!key) break;
        if (member == body.end() || member.key() != key) return false;
        ++member;
    }
    return member == body.end();
}

void EndpointCalls::checkBody(const char* path, const BodyKeys& keys, const Json& body) {
    // Only the keys are named, never the values: bodies carry passwords and PINs.
    if (!bodyMatches(keys, body)) qCWarning(lcEndpoint) << "POST" << path << "body keys differ";
}

}  // namespace kavra
