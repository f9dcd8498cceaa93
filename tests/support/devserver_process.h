/*
 * Launches a Node script and blocks the calling test until the script's output announces its
 * address. start() reads the bound port from that line, and the URL getters build on it, so they
 * are meaningful only after a successful start. stop() keeps the port and tick length, which
 * restart() passes back to start().
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace kavra::test {

// The demo server as a child process on loopback. Port 0 picks a free port the first time;
// restart() comes back on the same port.
class DevServer {
public:
    ~DevServer() { stop(); }

    bool start(int tickMs = 1000, quint16 port = 0) {
        tickMs_ = tickMs;
        const QString root = qEnvironmentVariable("KAVRA_SOURCE_DIR");
        proc_.setProgram(QStringLiteral("node"));
        proc_.setArguments(QStringList{root + "/devserver/server.js", "--port",
                                       QString::number(port), "--tick-ms",
                                       QString::number(tickMs)} +
                           extraArguments);
        // Puts stderr into the same stream, so a Node error shows up in the failure text below.
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.start();
        if (!proc_.waitForStarted(5000)) return fail("node did not start (is Node.js installed?)");
        static const QRegularExpression listening(R"(listening on http://127\.0\.0\.1:(\d+))");
        QByteArray seen;
        // Up to 100 waits of 100 ms give a silent server about 10 seconds. Output accumulates
        // because the announcement may arrive in pieces.
        for (int i = 0; i < 100; ++i) {
            if (proc_.waitForReadyRead(100)) seen += proc_.readAll();
            const auto m = listening.match(QString::fromUtf8(seen));
            if (m.hasMatch()) {
                port_ = static_cast<quint16>(m.captured(1).toUInt());
                return true;
            }
            // Checked after the match, so an early exit ends the wait with its last output kept.
            if (proc_.state() == QProcess::NotRunning) break;
        }
        return fail("the demo server did not come up (run `npm ci` in devserver/): " +
                    QString::fromUtf8(seen));
    }

    bool restart() {
        stop();
        return start(tickMs_, port_);
    }

    void stop() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();
        // Waiting for the exit matters to restart(), which needs the port free again.
        if (!proc_.waitForFinished(3000)) {
            proc_.kill();
            proc_.waitForFinished(3000);
        }
    }

    quint16 port() const { return port_; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QString restUrl() const { return baseUrl() + QStringLiteral("/api/"); }
    const QString& error() const { return error_; }

    // Further command-line options for the server (for example "--no-charset"), set before
    // start().
    QStringList extraArguments;

private:
    bool fail(const QString& why) {
        error_ = why;
        return false;
    }
    QProcess proc_;
    quint16 port_ = 0;
    int tickMs_ = 1000;
    // Meaningful only after start() or restart() returned false; a later success does not clear
    // it.
    QString error_;
};

}  // namespace kavra::test
