#include "app/lobby/transfer_repository.h"

#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

#include <QUrl>

namespace kavra {

namespace {

template <typename Model>
ApiCallback decodeInto(std::function<void(TransferRepository::Result<Model>)> done) {
    return [done = std::move(done)](ApiResult r) {
        if (!r.ok()) return done({std::nullopt, r.error()});
        std::optional<Model> model = Model::fromJson(r.value());
        if (!model)
            return done({std::nullopt, ApiFailure::format(QStringLiteral(
                                           "transfer list answer is not a list of transfers"))});
        done({std::move(model), std::nullopt});
    };
}

}  // namespace

QString TransferRepository::listUrl(const char* path, const QString& userId) const {
    // The id comes from the store; encoded, it can only ever be the query's value.
    return settings_.endpoint(QString::fromLatin1(path) + QStringLiteral("?user_id=") +
                              QString::fromLatin1(QUrl::toPercentEncoding(userId)));
}

void TransferRepository::transferApi(const Json& body, ApiCallback done) {
    api_.getPostApiResponse(settings_.endpoint(QStringLiteral("transferAmount")), body,
                            std::move(done));
}

void TransferRepository::transferListApi(const QString& userId,
                                         std::function<void(ReceivedResult)> done) {
    api_.getGetApiResponse(listUrl("recieverTransferAmountList", userId),
                           decodeInto<TransferAmountListModel>(std::move(done)));
}

void TransferRepository::senderTransferListApi(const QString& userId,
                                               std::function<void(SentResult)> done) {
    api_.getGetApiResponse(listUrl("senderTransferList", userId),
                           decodeInto<SenderTransferAmountListModel>(std::move(done)));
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
