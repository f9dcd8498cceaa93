#include "platform/reachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace kavra;

namespace {

// A loopback port that takes no more connections and never refuses one either: a listener whose
// accept queue (backlog 0) is full makes the kernel drop every further SYN, exactly as a
// black-holed address does. Nothing outside the machine is involved, so it behaves the same on
// every host (addresses from the documentation ranges are answered at once by some sandboxes).
class BlackHole {
public:
    BlackHole() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        // Fill the queue until a connect goes unanswered.
        for (int i = 0; i < 4; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, port_);
            const bool connected = s->waitForConnected(200);
            fillers_.push_back(std::move(s));
            if (!connected) {
                full_ = true;
                return;
            }
        }
    }
    ~BlackHole() {
        fillers_.clear();
        if (fd_ >= 0) ::close(fd_);
    }
    quint16 port() const { return port_; }
    bool full() const { return full_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    bool full_ = false;
    std::vector<std::unique_ptr<QTcpSocket>> fillers_;
};

// Runs one check and waits for its answer; `calls` counts every call of `done`.
struct Check {
    std::optional<bool> reachable;
    int calls = 0;
    qint64 elapsedMs = -1;

    Check(Reachability& r, QObject* context = nullptr) {
        clock.start();
        r.check(context, [this](bool ok) {
            ++calls;
            reachable = ok;
            elapsedMs = clock.elapsed();
        });
    }
    QElapsedTimer clock;
};

}  // namespace

// The real TCP probe against real sockets on loopback.
class TestPlatformReachability : public QObject {
    Q_OBJECT
private slots:
    void listeningPortIsReachable() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        TcpReachability probe(QStringLiteral("127.0.0.1"), server.serverPort(), 2000);
        Check check(probe);
        QTRY_VERIFY_WITH_TIMEOUT(check.reachable.has_value(), 5000);
        QCOMPARE(*check.reachable, true);
        QTest::qWait(100);
        QCOMPARE(check.calls, 1);
    }

    void closedPortIsNotReachable() {
        quint16 port = 0;
        {
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            port = server.serverPort();
        }
        TcpReachability probe(QStringLiteral("127.0.0.1"), port, 5000);
        Check check(probe);
        QTRY_VERIFY_WITH_TIMEOUT(check.reachable.has_value(), 5000);
        QCOMPARE(*check.reachable, false);
        // Refused at once, not at the time-out.
        QVERIFY2(check.elapsedMs < 2000, qPrintable(QString::number(check.elapsedMs)));
        QCOMPARE(check.calls, 1);
    }

    void blackHoleGivesUpAtTheTimeOut() {
        BlackHole hole;
        QVERIFY(hole.full());
        constexpr int kTimeoutMs = 300;
        TcpReachability probe(QStringLiteral("127.0.0.1"), hole.port(), kTimeoutMs);
        Check check(probe);
        QTRY_VERIFY_WITH_TIMEOUT(check.reachable.has_value(), 5000);
        QCOMPARE(*check.reachable, false);
        QVERIFY2(check.elapsedMs >= kTimeoutMs - 20 && check.elapsedMs < kTimeoutMs + 1500,
                 qPrintable(QString::number(check.elapsedMs)));
        QTest::qWait(200);
        QCOMPARE(check.calls, 1);
    }

    void goneContextIsNotCalledBack() {
        BlackHole hole;
        QVERIFY(hole.full());
        TcpReachability probe(QStringLiteral("127.0.0.1"), hole.port(), 200);
        auto* context = new QObject;
        Check check(probe, context);
        delete context;
        QTest::qWait(500);
        QCOMPARE(check.calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestPlatformReachability)
#include "test_platform_reachability.moc"
