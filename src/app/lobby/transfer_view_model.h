#pragma once

#include "app/lobby/transfer_models.h"
#include "app/lobby/transfer_repository.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QWidget;

namespace kavra {

struct AppContext;

// Point transfers between players: sending, the two lists (received and sent) and settling
// them. Every call identifies the player by the stored user id and refreshes the balance when
// the server has answered. The answers go to this object, which lives for the whole run, so
// they are never lost when the screen that asked has gone.
class TransferViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kAccept = 1;
    static constexpr int kReject = 0;

    // The calls that move points. Each is sent at most once at a time: a second tap while its
    // request is in flight is ignored, so a double-click never moves points twice.
    enum class PointsCall { Transfer, Receive, Reject, SenderReject };

    explicit TransferViewModel(AppContext& ctx, QObject* parent = nullptr);

    bool isInFlight(PointsCall call) const { return inFlight_.contains(call); }

    // The received and sent transfers, empty when there is no list or it has no transfers.
    const std::vector<TransferAmountListModel::Transfers>& receivedTransfers() const;
    const std::vector<SenderTransferAmountListModel::Transfers>& sentTransfers() const;
    const QString& receiveMessage() const { return receiveMessage_; }
    void setReceiveMessage(QString message);

    // Sends the three texts as typed. On success `dialog` (if still open) closes; either way
    // the sent list and the balance are refreshed and the server's message shown.
    void transferApi(const QString& userName, const QString& amount, const QString& pin,
                     AppContext& ctx, QPointer<QWidget> dialog = {});
    void transferListApi();
    void senderTransferListApi();
    // `action` is kAccept or kReject.
    void receiveAmountAction(const QStringList& transferIds, int action, AppContext& ctx);
    void rejectTransferAmountBySender(const QStringList& transferIds, AppContext& ctx);
    // Forgets the player's lists, message and calls in flight when the session ends (answers
    // to those calls are dropped on arrival).
    void resetSession();

signals:
    void changed();

private:
    template <typename Model>
    using ListCall = void (TransferRepository::*)(const QString&,
                                                  std::function<void(ModelResult<Model>)>) const;

    std::optional<QString> userId() const;
    // One of the two list calls; a good answer replaces the list held in `slot`.
    template <typename Model>
    void fetchList(const char* what, ListCall<Model> call,
                   std::optional<Model> TransferViewModel::*slot);
    void refreshBalance(AppContext& ctx);
    // False (and nothing to send) when `call` is already in flight.
    bool beginPointsCall(PointsCall call);

    AppContext& ctx_;
    TransferRepository repository_;
    std::optional<TransferAmountListModel> received_;
    std::optional<SenderTransferAmountListModel> sent_;
    QString receiveMessage_;
    QSet<PointsCall> inFlight_;
};

}  // namespace kavra
