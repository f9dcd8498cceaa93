/*
 * Keeps one flag for whether the servers answer and emits changed only when it flips. The start-up
 * probe, the network signal and the timer all go through checkInternetStatus, whose callback
 * passes the result to set.
 */
#include "app/shell/connectivity_controller.h"

#include "platform/reachability.h"
#include "platform/timers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcConn, "kavra.net", QtInfoMsg)

namespace kavra {

ConnectivityController::ConnectivityController(Reachability& reachability, Timers& timers,
                                               QObject* parent)
    : QObject(parent), reachability_(reachability), timers_(timers) {}

ConnectivityController::~ConnectivityController() {
    onClose();
}

void ConnectivityController::onInit() {
    checkInternetStatus();
    subscription_ = connect(&reachability_, &Reachability::networkChanged, this,
                            [this] { checkInternetStatus(); });
    timers_.every(kProbeIntervalMs, this, [this] { checkInternetStatus(); });
}

void ConnectivityController::onClose() {
    // Harmless before onInit or when repeated by the destructor: disconnecting an empty or dropped
    // connection does nothing.
    QObject::disconnect(subscription_);
}

void ConnectivityController::checkInternetStatus() {
    reachability_.check(this, [this](bool reachable) { set(reachable); });
}

void ConnectivityController::set(bool connected) {
    // The flag starts true, so a successful first probe emits nothing.
    if (connected == connected_) return;
    connected_ = connected;
    qCDebug(lcConn) << "servers reachable:" << connected;
    emit changed();
}

}  // namespace kavra
