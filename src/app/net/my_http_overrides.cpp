#include "app/net/my_http_overrides.h"

#include <QNetworkAccessManager>

namespace kavra {

namespace {
std::unique_ptr<MyHttpOverrides>& installed() {
    static std::unique_ptr<MyHttpOverrides> instance;
    return instance;
}
}  // namespace

MyHttpOverrides::~MyHttpOverrides() = default;

QNetworkAccessManager* MyHttpOverrides::createManager(QObject* parent) {
    // Qt's defaults are what we want: certificates checked against the system roots, and
    // redirects followed only when they do not drop from https to http.
    return new QNetworkAccessManager(parent);
}

void MyHttpOverrides::install(std::unique_ptr<MyHttpOverrides> overrides) {
    installed() = std::move(overrides);
}

MyHttpOverrides& MyHttpOverrides::current() {
    static MyHttpOverrides fallback;
    auto& chosen = installed();
    return chosen ? *chosen : fallback;
}

}  // namespace kavra
