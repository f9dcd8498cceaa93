#pragma once

#include <QObject>
#include <functional>

namespace kavra {

// Answers whether the servers can be reached, and reports changes of the machine's network
// interfaces. Each check calls `done` exactly once, unless `context` is destroyed first.
class Reachability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void check(QObject* context, std::function<void(bool reachable)> done) = 0;

signals:
    void networkChanged();
};

// A TCP connect to host:port with a time-out. Interface changes come from
// QNetworkInformation where the platform has a backend for it, except on Windows, where the
// periodic probe alone notices them.
class TcpReachability final : public Reachability {
    Q_OBJECT
public:
    TcpReachability(QString host, quint16 port, int timeoutMs, QObject* parent = nullptr);
    void check(QObject* context, std::function<void(bool)> done) override;

private:
    QString host_;
    quint16 port_;
    int timeoutMs_;
};

}  // namespace kavra
