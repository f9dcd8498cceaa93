#pragma once

#include "sio/transport.h"

#include <QNetworkReply>
#include <QPointer>

class QNetworkAccessManager;

namespace sio {

// HTTP long-polling: one GET waiting for the server's packets and at most one POST carrying
// ours, never more (the server ends the session on a second request of either kind).
class PollingTransport final : public Transport {
    Q_OBJECT
public:
    PollingTransport(TransportConfig config, QNetworkAccessManager* nam,
                     TransportListener* listener, QObject* parent);
    ~PollingTransport() override;

    QString name() const override { return QStringLiteral("polling"); }
    void open() override;
    void send(const std::vector<engine::Packet>& packets) override;
    bool writable() const override { return !m_done && !m_post && !m_paused; }
    void pause() override;
    void closeGracefully(const std::vector<engine::Packet>& pending) override;
    void abort() override;

private:
    void poll();
    void onPollFinished();
    void onPostFinished();
    void post(const std::vector<engine::Packet>& packets);
    QNetworkRequest request(bool forPost);
    // Why a finished request failed, or an empty string when it succeeded.
    QString failure(QNetworkReply* reply) const;
    void checkPaused();
    void fail(const QString& reason, const QString& detail);
    void finishClosing();

    QNetworkAccessManager* m_nam;
    QPointer<QNetworkReply> m_poll;
    QPointer<QNetworkReply> m_post;
    bool m_opened = false;
    bool m_pausing = false;
    bool m_paused = false;
    bool m_done = false;     // closed, failed or aborted: nothing is reported any more
    bool m_closing = false;  // graceful close: the last POST is on its way
    std::vector<engine::Packet> m_closingPackets;
};

}  // namespace sio
