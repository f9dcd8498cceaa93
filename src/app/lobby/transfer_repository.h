#pragma once

#include "app/lobby/transfer_models.h"
#include "app/net/endpoint.h"

#include <QString>
#include <functional>

namespace kavra {

// The point-transfer calls. Bodies go as given, keys in their order; the two lists decode into
// their models, and a list answer of the wrong shape is a format failure.
struct TransferEndpoints {
    static constexpr const char* kListShapeError =
        "transfer list answer is not a list of transfers";

    static constexpr auto kTransfer = postEndpoint<Json>(
        "transferAmount", {"user_id", "receiver_username", "amount", "password"});
    static constexpr auto kReceivedList = userGetEndpoint<TransferAmountListModel>(
        "recieverTransferAmountList?user_id=", kListShapeError);
    static constexpr auto kSentList = userGetEndpoint<SenderTransferAmountListModel>(
        "senderTransferList?user_id=", kListShapeError);
    static constexpr auto kReceiveAction =
        postEndpoint<Json>("recieve_reject_amount", {"user_id", "transfer_ids", "action"});
    static constexpr auto kSenderCancel =
        postEndpoint<Json>("cancelTransferBySender", {"user_id", "transfer_ids"});
};

// Each call sends at once and calls `done` exactly once, later.
class TransferRepository : EndpointCalls {
public:
    using ReceivedResult = ModelResult<TransferAmountListModel>;
    using SentResult = ModelResult<SenderTransferAmountListModel>;
    using EndpointCalls::EndpointCalls;

    void transferApi(const Json& body, ApiCallback done) const {
        post(TransferEndpoints::kTransfer, body, std::move(done));
    }
    void transferListApi(const QString& userId, std::function<void(ReceivedResult)> done) const {
        getFor(TransferEndpoints::kReceivedList, userId, std::move(done));
    }
    void senderTransferListApi(const QString& userId, std::function<void(SentResult)> done) const {
        getFor(TransferEndpoints::kSentList, userId, std::move(done));
    }
    void receiveAmountAction(const Json& body, ApiCallback done) const {
        post(TransferEndpoints::kReceiveAction, body, std::move(done));
    }
    void rejectTransferAmountBySender(const Json& body, ApiCallback done) const {
        post(TransferEndpoints::kSenderCancel, body, std::move(done));
    }
};

}  // namespace kavra
