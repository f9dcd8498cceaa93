#pragma once

#include <QMetaObject>
#include <QObject>

namespace kavra {

class Reachability;
class Timers;

// Watches whether the servers can be reached: a probe at start, one on every change of the
// network interfaces and one every 5 seconds. Probes may overlap; whichever finishes last
// sets the flag.
class ConnectivityController : public QObject {
    Q_OBJECT
public:
    static constexpr int kProbeIntervalMs = 5000;

    ConnectivityController(Reachability& reachability, Timers& timers, QObject* parent = nullptr);
    ~ConnectivityController() override;

    bool isConnected() const { return connected_; }
    void onInit();
    void onClose();

signals:
    void changed();

private:
    void checkInternetStatus();
    void set(bool connected);

    Reachability& reachability_;
    Timers& timers_;
    bool connected_ = true;
    QMetaObject::Connection subscription_;
};

}  // namespace kavra
