#include "app/lobby/transfer_view_model.h"

#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QLoggingCategory>
#include <QWidget>

namespace kavra {

namespace {

Q_LOGGING_CATEGORY(lcTransfer, "kavra.transfer", QtInfoMsg)

// Never the bodies: a transfer request carries the player's PIN.
void dropped(const char* call, const QString& why) {
    qCDebug(lcTransfer) << call << "answer dropped:" << why;
}

// The body of both settling calls, "user_id" then "transfer_ids" (each id as text).
Json settleBody(const QString& userId, const QStringList& ids) {
    // Starting from an explicit array keeps an empty selection as [] and not null. Ids "7" and "9"
    // become ["7", "9"].
    Json list = Json::array();
    for (const QString& id : ids) list.push_back(json::toStd(id));
    Json body = Json::object();
    body["user_id"] = json::toStd(userId);
    body["transfer_ids"] = std::move(list);
    return body;
}

template <typename Transfers, typename List>
const std::vector<Transfers>& transfersOf(const std::optional<List>& list) {
    // The getters return a reference, so the empty case needs a vector that outlives the call. A
    // reference to a real list holds only until a later good fetch or resetSession() replaces it.
    static const std::vector<Transfers> none;
    if (!list || !list->transfers) return none;
    return *list->transfers;
}

}  // namespace

TransferViewModel::TransferViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), repository_(ctx.api, ctx.settings) {}

const std::vector<TransferAmountListModel::Transfers>& TransferViewModel::receivedTransfers()
    const {
    return transfersOf<TransferAmountListModel::Transfers>(received_);
}

const std::vector<SenderTransferAmountListModel::Transfers>& TransferViewModel::sentTransfers()
    const {
    return transfersOf<SenderTransferAmountListModel::Transfers>(sent_);
}

void TransferViewModel::resetSession() {
    received_.reset();
    sent_.reset();
    receiveMessage_.clear();
    inFlight_.clear();
    emit changed();
}

void TransferViewModel::setReceiveMessage(QString message) {
    receiveMessage_ = std::move(message);
    emit changed();
}

std::optional<QString> TransferViewModel::userId() const {
    // Without a session there is no one to act for; the call is dropped like a failed one.
    std::optional<QString> id = ctx_.states.get<UserViewModel>().getUser();
    if (!id) qCDebug(lcTransfer) << "no stored user id; nothing sent";
    return id;
}

// Each mark set here has to be removed by the handler of that call's answer; one left behind would
// block the same kind of call until resetSession() empties the set.
bool TransferViewModel::beginPointsCall(PointsCall call) {
    if (inFlight_.contains(call)) {
        qCDebug(lcTransfer) << "tap ignored: the same request is still in flight";
        return false;
    }
    inFlight_.insert(call);
    return true;
}

void TransferViewModel::refreshBalance(AppContext& ctx) {
    ctx.states.get<ProfileViewModel>().profileApi(ctx);
}

void TransferViewModel::transferApi(const QString& userName, const QString& amount,
                                    const QString& pin, AppContext& ctx, QPointer<QWidget> dialog) {
    const std::optional<QString> id = userId();
    // The id is checked first because a mark set without a request would have no answer to remove
    // it.
    if (!id || !beginPointsCall(PointsCall::Transfer)) return;
    Json body = Json::object();
    body["user_id"] = json::toStd(*id);
    body["receiver_username"] = json::toStd(userName);
    body["amount"] = json::toStd(amount);
    body["password"] = json::toStd(pin);
    // The answer may arrive after this object is destroyed; the QPointer then reads null and the
    // handler stops. `ctx` is captured by plain reference, so it must outlive the request.
    QPointer<TransferViewModel> self(this);
    repository_.transferApi(body, [self, &ctx, dialog](ApiResult r) {
        if (!self) return;
        // Removed before any early return, so a failed request can be sent again.
        self->inFlight_.remove(PointsCall::Transfer);
        if (!r.ok()) return dropped("transfer", r.error().toString());
        const std::optional<QString> message = json::text(r.value(), "message");
        if (!message) return dropped("transfer", QStringLiteral("message is not text"));
        const bool sent = json::boolean(r.value(), "status") == true;
        // Both refreshes run for a refusal too; only closing the dialog depends on `sent`.
        self->senderTransferListApi();
        self->refreshBalance(ctx);
        // `dialog` reads null if the widget was destroyed in the meantime, and isOnStack covers
        // one that still exists but has already left the navigator.
        if (sent && dialog && ctx.navigator.isOnStack(dialog)) ctx.navigator.closeDialog(dialog);
        DarkUtils::show(*message, ctx);
    });
}

// `call` picks the repository method and `slot` the member that takes its answer; sharing Model
// ties the two together, so a received list cannot land in sent_. Overlapping fetches are allowed,
// and the last good answer to arrive wins.
template <typename Model>
void TransferViewModel::fetchList(const char* what, ListCall<Model> call,
                                  std::optional<Model> TransferViewModel::*slot) {
    const std::optional<QString> id = userId();
    if (!id) return;
    QPointer<TransferViewModel> self(this);
    (repository_.*call)(*id, [self, what, slot](ModelResult<Model> r) {
        if (!self) return;
        if (!r.ok()) return dropped(what, r.failure->toString());
        // A refused or invalid list leaves the last good one on screen.
        if (!r.model->isValid()) return dropped(what, QStringLiteral("status not true"));
        (*self).*slot = std::move(r.model);
        emit self->changed();
    });
}

void TransferViewModel::transferListApi() {
    fetchList("received list", &TransferRepository::transferListApi, &TransferViewModel::received_);
}

void TransferViewModel::senderTransferListApi() {
    fetchList("sent list", &TransferRepository::senderTransferListApi, &TransferViewModel::sent_);
}

void TransferViewModel::receiveAmountAction(const QStringList& transferIds, int action,
                                            AppContext& ctx) {
    // Accepting and rejecting carry separate marks, so one of each may be in flight together but
    // not two of the same kind.
    const PointsCall call = action == kAccept ? PointsCall::Receive : PointsCall::Reject;
    const std::optional<QString> id = userId();
    if (!id || !beginPointsCall(call)) return;
    Json body = settleBody(*id, transferIds);
    // The action goes out as a number, unlike the ids, which are text.
    body["action"] = action;
    QPointer<TransferViewModel> self(this);
    repository_.receiveAmountAction(body, [self, &ctx, call](ApiResult r) {
        if (!self) return;
        self->inFlight_.remove(call);
        if (!r.ok()) return dropped("receive/reject", r.error().toString());
        const std::optional<QString> message = json::text(r.value(), "message");
        if (!message) return dropped("receive/reject", QStringLiteral("message is not text"));
        // This emits changed() while received_ still holds the old rows; the new ones follow when
        // the fetch below is answered.
        self->setReceiveMessage(*message);
        self->transferListApi();
        self->refreshBalance(ctx);
        DarkUtils::show(*message, ctx);
    });
}

void TransferViewModel::rejectTransferAmountBySender(const QStringList& transferIds,
                                                     AppContext& ctx) {
    const std::optional<QString> id = userId();
    if (!id || !beginPointsCall(PointsCall::SenderReject)) return;
    const Json body = settleBody(*id, transferIds);
    QPointer<TransferViewModel> self(this);
    repository_.rejectTransferAmountBySender(body, [self, &ctx](ApiResult r) {
        if (!self) return;
        self->inFlight_.remove(PointsCall::SenderReject);
        if (!r.ok()) return dropped("withdraw", r.error().toString());
        // Unlike in the other two handlers, a missing message does not stop the refreshes here;
        // only an answer that is not an object does.
        if (!r.value().is_object()) return dropped("withdraw", QStringLiteral("not an object"));
        self->senderTransferListApi();
        self->refreshBalance(ctx);
        // This answer's message is shown in whatever form it comes, numbers included.
        if (const auto message = json::textForm(r.value(), "message"))
            DarkUtils::show(*message, ctx);
    });
}

}  // namespace kavra
