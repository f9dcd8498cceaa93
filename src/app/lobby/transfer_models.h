#pragma once

#include "app/net/json_fields.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

namespace detail {

// Both list answers share their outer shape: "status" and "transfers", in that order, absent
// ones written back as null. Nothing when the answer is not an object, or its "transfers" is
// there but not a list: that is a broken answer, not an empty one.
template <typename List, typename Record>
struct TransferList : json::FieldRecord<List> {
    using Transfers = Record;
    std::optional<bool> status;
    std::optional<std::vector<Record>> transfers;

    static constexpr auto fields() {
        return std::tuple{json::field("status", &TransferList::status),
                          json::field("transfers", &TransferList::transfers)};
    }
    static std::optional<List> fromJson(const Json& obj) {
        if (!obj.is_object()) return std::nullopt;
        const auto it = obj.find("transfers");
        if (it != obj.end() && !it->is_null() && !it->is_array()) return std::nullopt;
        List list;
        json::readFields(list, obj, fields());
        return list;
    }
    bool isValid() const { return status == true; }
};

}  // namespace detail

// Every member of a transfer may be absent; a member of the wrong type reads as absent, and
// absent ones are written back as null.
struct ReceivedTransfer : json::FieldRecord<ReceivedTransfer> {
    std::optional<qint64> transferId;
    std::optional<QString> amount;  // points, as the server writes them
    std::optional<qint64> status;   // 0 pending; anything else reads as refused
    std::optional<QString> createdAt, senderUsername, receiverUsername;

    static constexpr auto fields() {
        using M = ReceivedTransfer;
        using json::field;
        return std::tuple{field("transfer_id", &M::transferId),
                          field("amount", &M::amount),
                          field("status", &M::status),
                          field("created_at", &M::createdAt),
                          field("sender_username", &M::senderUsername),
                          field("receiver_username", &M::receiverUsername)};
    }
};

struct SentTransfer : json::FieldRecord<SentTransfer> {
    std::optional<qint64> transferId;
    std::optional<QString> amount;
    std::optional<qint64> status;
    std::optional<QString> receiverUsername, createdAt;

    static constexpr auto fields() {
        using M = SentTransfer;
        using json::field;
        return std::tuple{field("transfer_id", &M::transferId), field("amount", &M::amount),
                          field("status", &M::status),
                          field("receiver_username", &M::receiverUsername),
                          field("created_at", &M::createdAt)};
    }
};

// Transfers sent to the player, as the received-transfers call answers them.
struct TransferAmountListModel : detail::TransferList<TransferAmountListModel, ReceivedTransfer> {};
// Transfers the player sent, as the sent-transfers call answers them.
struct SenderTransferAmountListModel
    : detail::TransferList<SenderTransferAmountListModel, SentTransfer> {};

// A transfer id as the requests and the selections carry it: decimal text.
inline QString transferIdText(qint64 id) {
    return QString::number(id);
}

}  // namespace kavra
