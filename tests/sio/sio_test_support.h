#pragma once

// Helpers shared by the sio tests: waiting on the event loop, recording a client's events,
// capturing diagnostics, and driving the real Socket.IO server of tests/fixtures/sio.

#include "sio/client.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTest>
#include <memory>

// JSON values compared through their text, which also shows both sides when they differ.
#define SIO_COMPARE_JSON(actual, expected)                     \
    QCOMPARE(QString::fromStdString(sio::Json(actual).dump()), \
             QString::fromStdString(sio::Json(expected).dump()))

namespace siotest {

template <class Condition>
bool waitUntil(Condition condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

inline const QStringList kBuiltinEvents{"connect",           "connect_error", "disconnect",
                                        "reconnect_attempt", "reconnect",     "reconnect_error",
                                        "reconnect_failed",  "error"};

struct Recorded {
    QString event;
    std::vector<sio::Json> args;
};

// Records the client's events in the order the handlers saw them.
class EventRecorder {
public:
    explicit EventRecorder(sio::Client& client, QStringList custom = {}) {
        for (const auto& e : kBuiltinEvents + custom)
            client.on(e, [this, e](const std::vector<sio::Json>& args) {
                events.push_back({e, args});
            });
    }
    int count(const QString& event) const {
        return int(std::count_if(events.begin(), events.end(),
                                 [&](const Recorded& r) { return r.event == event; }));
    }
    std::vector<Recorded> of(const QString& event) const {
        std::vector<Recorded> out;
        for (const auto& r : events)
            if (r.event == event) out.push_back(r);
        return out;
    }
    // The first argument of the last `event` as text, or empty.
    QString lastText(const QString& event) const {
        const auto list = of(event);
        if (list.empty() || list.back().args.empty() || !list.back().args[0].is_string()) return {};
        return QString::fromStdString(list.back().args[0].get<std::string>());
    }
    bool waitFor(const QString& event, int n = 1, int timeoutMs = 5000) const {
        return waitUntil([&] { return count(event) >= n; }, timeoutMs);
    }
    QStringList names() const {
        QStringList out;
        for (const auto& r : events) out << r.event;
        return out;
    }
    std::vector<Recorded> events;
};

// Captures the messages of "kavra.sio" while it lives (they still reach the previous handler).
class LogCapture {
public:
    LogCapture() {
        instance() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    bool contains(const QString& text) const {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const QString& m) { return m.contains(text); });
    }
    QStringList messages;

private:
    static LogCapture*& instance() {
        static LogCapture* current = nullptr;
        return current;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
        LogCapture* self = instance();
        if (self && context.category && QByteArray(context.category) == "kavra.sio")
            self->messages << msg;
        if (self && self->m_previous) self->m_previous(type, context, msg);
    }
    QtMessageHandler m_previous = nullptr;
};

inline QString fixtureDir() {
    return QDir(qEnvironmentVariable("KAVRA_SOURCE_DIR")).filePath("tests/fixtures/sio");
}

// The npm socket.io server of tests/fixtures/sio/server.js in a child process.
class NodeServer {
public:
    ~NodeServer() { kill(); }

    // Starts the server (port 0: any free port) and waits for its "PORT" line. Returns an
    // error message, or an empty string on success.
    QString start(const QStringList& args = {}, int port = 0) {
        kill();
        const QString dir = fixtureDir();
        if (!QFileInfo::exists(dir + "/node_modules/socket.io/package.json"))
            return "socket.io is not installed for the test server: run `npm ci` in " + dir;
        lines.clear();
        m_partial.clear();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput,
                         [this] { readLines(); });
        m_process->start("node",
                         QStringList{dir + "/server.js", "--port", QString::number(port)} + args);
        if (!m_process->waitForStarted(5000))
            return "cannot start node: " + m_process->errorString();
        if (!waitUntil([&] { return count("PORT ") > 0; }, 10000))
            return "the test server printed no PORT line";
        this->port = linesWith("PORT ").first().mid(5).toInt();
        return {};
    }
    // Sends one command and waits until the server has carried it out.
    bool command(const QString& cmd) {
        if (!m_process) return false;
        const int before = count("OK " + cmd);
        m_process->write((cmd + "\n").toUtf8());
        return waitUntil([&] { return count("OK " + cmd) > before; });
    }
    void kill() {
        if (!m_process) return;
        m_process->kill();
        m_process->waitForFinished(5000);
        m_process.reset();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)); }
    int count(const QString& prefix) const { return linesWith(prefix).size(); }
    QStringList linesWith(const QString& prefix) const {
        QStringList out;
        for (const auto& l : lines)
            if (l.startsWith(prefix)) out << l;
        return out;
    }
    bool waitCount(const QString& prefix, int n, int timeoutMs = 5000) {
        return waitUntil([&] { return count(prefix) >= n; }, timeoutMs);
    }

    int port = 0;
    QStringList lines;

private:
    void readLines() {
        m_partial += m_process->readAllStandardOutput();
        int nl;
        while ((nl = m_partial.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(m_partial.left(nl));
            m_partial.remove(0, nl + 1);
        }
    }
    std::unique_ptr<QProcess> m_process;
    QByteArray m_partial;
};

// Fast options for tests: short delays, no randomisation.
inline sio::Options fastOptions(const QUrl& url, const QStringList& transports) {
    sio::Options o;
    o.url = url;
    o.transports = transports;
    o.autoConnect = false;
    o.reconnectionDelayMs = 100;
    o.reconnectionDelayMaxMs = 200;
    o.randomizationFactor = 0;
    o.connectTimeoutMs = 3000;
    return o;
}

}  // namespace siotest
