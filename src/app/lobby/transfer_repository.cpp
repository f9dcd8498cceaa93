/*
 * Sends the point-transfer requests through the API service, with URLs built from the settings.
 * The three POST calls hand body and callback straight on, so their callers receive the raw
 * ApiResult and check the answer's shape themselves. The two GET calls wrap the callback in
 * decodeInto, which delivers a decoded list or a failure.
 */
#include "app/lobby/transfer_repository.h"

#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

namespace {
// The callback holds only a pointer to this text until the answer arrives, so it needs static
// storage.
constexpr char kListShapeError[] = "transfer list answer is not a list of transfers";
}  // namespace

QString TransferRepository::listUrl(const char* path, const QString& userId) const {
    // For "senderTransferList" the first argument becomes "senderTransferList?user_id="; the id is
    // passed separately.
    return settings_.userEndpoint(QString::fromLatin1(path) + QStringLiteral("?user_id="), userId);
}

void TransferRepository::transferApi(const Json& body, ApiCallback done) {
    api_.getPostApiResponse(settings_.endpoint(QStringLiteral("transferAmount")), body,
                            std::move(done));
}

void TransferRepository::transferListApi(const QString& userId,
                                         std::function<void(ReceivedResult)> done) {
    api_.getGetApiResponse(listUrl("recieverTransferAmountList", userId),
                           decodeInto<TransferAmountListModel>(std::move(done), kListShapeError));
}

void TransferRepository::senderTransferListApi(const QString& userId,
                                               std::function<void(SentResult)> done) {
    api_.getGetApiResponse(
        listUrl("senderTransferList", userId),
        decodeInto<SenderTransferAmountListModel>(std::move(done), kListShapeError));
}

void TransferRepository::receiveAmountAction(const Json& body, ApiCallback done) {
    api_.getPostApiResponse(settings_.endpoint(QStringLiteral("recieve_reject_amount")), body,
                            std::move(done));
}

void TransferRepository::rejectTransferAmountBySender(const Json& body, ApiCallback done) {
    api_.getPostApiResponse(settings_.endpoint(QStringLiteral("cancelTransferBySender")), body,
                            std::move(done));
}

}  // namespace kavra
