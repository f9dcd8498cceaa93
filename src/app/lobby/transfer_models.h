#pragma once

#include "app/net/json.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

// Transfers sent to the player, as the received-transfers call answers them. Every member may
// be absent; a member of the wrong type reads as absent.
struct TransferAmountListModel {
    struct Transfers {
        std::optional<qint64> transferId;
        std::optional<QString> amount;  // points, as the server writes them
        std::optional<qint64> status;   // 0 pending; anything else reads as refused
        std::optional<QString> createdAt;
        std::optional<QString> senderUsername;
        std::optional<QString> receiverUsername;

        static Transfers fromJson(const Json& obj);
        Json toJson() const;
    };

    std::optional<bool> status;
    std::optional<std::vector<Transfers>> transfers;

    // Nothing when the answer is not an object, or its "transfers" is there but not a list.
    static std::optional<TransferAmountListModel> fromJson(const Json& obj);
    Json toJson() const;
    bool isValid() const { return status == true; }
};

// Transfers the player sent, as the sent-transfers call answers them.
struct SenderTransferAmountListModel {
    struct Transfers {
        std::optional<qint64> transferId;
        std::optional<QString> amount;
        std::optional<qint64> status;
        std::optional<QString> receiverUsername;
        std::optional<QString> createdAt;

        static Transfers fromJson(const Json& obj);
        Json toJson() const;
    };

    std::optional<bool> status;
    std::optional<std::vector<Transfers>> transfers;

    static std::optional<SenderTransferAmountListModel> fromJson(const Json& obj);
    Json toJson() const;
    bool isValid() const { return status == true; }
};

// A transfer id as the requests and the selections carry it: decimal text.
inline QString transferIdText(qint64 id) {
    return QString::number(id);
}

}  // namespace kavra
