#pragma once

#include "app/lobby/transfer_models.h"
#include "app/net/api_result.h"

#include <QString>
#include <functional>
#include <optional>

namespace kavra {

class BaseApiServices;
struct Settings;

// The point-transfer calls. Each sends at once and calls `done` exactly once, later. Bodies
// go as given, keys in their order.
class TransferRepository {
public:
    // The decoded list, or the failure; a body of the wrong shape is a format failure.
    using ReceivedResult = ModelResult<TransferAmountListModel>;
    using SentResult = ModelResult<SenderTransferAmountListModel>;

    TransferRepository(BaseApiServices& api, const Settings& settings)
        : api_(api), settings_(settings) {}

    // POST transferAmount: {"user_id", "receiver_username", "amount", "password"}.
    void transferApi(const Json& body, ApiCallback done);
    // GET recieverTransferAmountList?user_id=<id>
    void transferListApi(const QString& userId, std::function<void(ReceivedResult)> done);
    // GET senderTransferList?user_id=<id>
    void senderTransferListApi(const QString& userId, std::function<void(SentResult)> done);
    // POST recieve_reject_amount: {"user_id", "transfer_ids", "action"}.
    void receiveAmountAction(const Json& body, ApiCallback done);
    // POST cancelTransferBySender: {"user_id", "transfer_ids"}.
    void rejectTransferAmountBySender(const Json& body, ApiCallback done);

private:
    QString listUrl(const char* path, const QString& userId) const;

    BaseApiServices& api_;
    const Settings& settings_;
};

}  // namespace kavra
