#pragma once

#include <memory>

class QNetworkAccessManager;
class QObject;

namespace kavra {

// The process-wide factory of the network managers that the REST client uses. Start-up installs
// one; everything else asks `current()`. Managers made here verify server certificates in the
// ordinary way: TLS errors fail the request and are never ignored.
class MyHttpOverrides {
public:
    virtual ~MyHttpOverrides();

    // Returns a new manager owned by `parent`.
    virtual QNetworkAccessManager* createManager(QObject* parent);

    // Replaces the process-wide factory; nullptr restores the default one.
    static void install(std::unique_ptr<MyHttpOverrides> overrides);
    // The installed factory, or the default one when none is installed.
    static MyHttpOverrides& current();
};

}  // namespace kavra
