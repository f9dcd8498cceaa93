/*
 * Converts the received and sent transfer lists between JSON and their models. One pair of
 * templates handles the outer shape for both lists, while each row type reads and writes its own
 * keys. Decoding is strict about the outer shape and lenient inside a row: an answer that is not
 * an object gives no model at all, but a row field that is missing simply stays absent.
 */
#include "app/lobby/transfer_models.h"

#include "app/net/json_records.h"

namespace kavra {

namespace {

// Both list answers share their outer shape: "status" and "transfers", in that order.
template <typename List>
std::optional<List> listFromJson(const Json& obj) {
    if (!obj.is_object()) return std::nullopt;
    List list;
    list.status = json::boolean(obj, "status");
    // A missing or null "transfers" still yields a model, with the member left absent: {"status":
    // true} decodes to a valid list that has no rows.
    const auto it = obj.find("transfers");
    if (it != obj.end() && !it->is_null()) {
        // A "transfers" that is not a list is a broken answer, not an empty one.
        if (!it->is_array()) return std::nullopt;
        list.transfers = json::recordList<typename List::Transfers>(obj, "transfers");
    }
    return list;
}

template <typename List>
Json listToJson(const List& list) {
    Json out = Json::object();
    out["status"] = json::orNull(list.status);
    // An absent list is written as null, which listFromJson reads back as absent.
    out["transfers"] = list.transfers ? json::recordArray(*list.transfers) : Json();
    return out;
}

}  // namespace

TransferAmountListModel::Transfers TransferAmountListModel::Transfers::fromJson(const Json& obj) {
    Transfers t;
    // A row that is not an object comes back with every member absent instead of failing, so users
    // of a row must check transferId before they act on it.
    if (!obj.is_object()) return t;
    t.transferId = json::integer(obj, "transfer_id");
    t.amount = json::text(obj, "amount");
    t.status = json::integer(obj, "status");
    t.createdAt = json::text(obj, "created_at");
    t.senderUsername = json::text(obj, "sender_username");
    t.receiverUsername = json::text(obj, "receiver_username");
    return t;
}

Json TransferAmountListModel::Transfers::toJson() const {
    Json out = Json::object();
    out["transfer_id"] = json::orNull(transferId);
    out["amount"] = json::orNull(amount);
    out["status"] = json::orNull(status);
    out["created_at"] = json::orNull(createdAt);
    out["sender_username"] = json::orNull(senderUsername);
    out["receiver_username"] = json::orNull(receiverUsername);
    return out;
}

std::optional<TransferAmountListModel> TransferAmountListModel::fromJson(const Json& obj) {
    return listFromJson<TransferAmountListModel>(obj);
}

Json TransferAmountListModel::toJson() const {
    return listToJson(*this);
}

SenderTransferAmountListModel::Transfers SenderTransferAmountListModel::Transfers::fromJson(
    const Json& obj) {
    Transfers t;
    if (!obj.is_object()) return t;
    t.transferId = json::integer(obj, "transfer_id");
    t.amount = json::text(obj, "amount");
    t.status = json::integer(obj, "status");
    t.receiverUsername = json::text(obj, "receiver_username");
    t.createdAt = json::text(obj, "created_at");
    return t;
}

Json SenderTransferAmountListModel::Transfers::toJson() const {
    Json out = Json::object();
    out["transfer_id"] = json::orNull(transferId);
    out["amount"] = json::orNull(amount);
    out["status"] = json::orNull(status);
    out["receiver_username"] = json::orNull(receiverUsername);
    out["created_at"] = json::orNull(createdAt);
    return out;
}

std::optional<SenderTransferAmountListModel> SenderTransferAmountListModel::fromJson(
    const Json& obj) {
    return listFromJson<SenderTransferAmountListModel>(obj);
}

Json SenderTransferAmountListModel::toJson() const {
    return listToJson(*this);
}

}  // namespace kavra
