// The lobby: the dashboard, the wallet pages and the point transfers.
#include "app/lobby/amount_tiles_screen.h"
#include "app/lobby/dashboard_screen.h"
#include "app/lobby/lobby_entries.h"
#include "app/lobby/pay_history.h"
#include "app/lobby/point_transfer_history_page.h"
#include "app/lobby/point_transfer_page.h"
#include "app/lobby/transfer_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/features.h"
#include "app/shell/typed_registry.h"

namespace kavra {
namespace {

// Initialising this constant is what registers the lobby; its value isn't read here. It runs
// during static initialisation, before any AppContext is passed in, so everything that needs one
// sits in a callback that receives it later.
const bool registered = Features::add({
    QStringLiteral("lobby"),
    10,
    [](StateRegistry& states, AppContext& ctx) {
        // The factory keeps a reference to ctx, so the context must outlive any use of the
        // factory.
        states.registerFactory<TransferViewModel>(
            [&ctx] { return std::make_unique<TransferViewModel>(ctx); });
    },
    {
        {QStringLiteral("/dashboard"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new DashboardScreen(ctx); }},
        {QStringLiteral("/payHistory"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new PayHistory(ctx); }},
        {QStringLiteral("/withdrawal"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new Withdrawal(ctx); }},
        {QStringLiteral("/addBalance"),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new AddBalance(ctx); }},
        // Opened from the dashboard's menu, not by route name.
        {QString::fromLatin1(kPointTransferHistoryPage),
         [](AppContext& ctx, const QVariant&) -> QWidget* {
             // The trailing arguments differ between the two entries below: the history is
             // presented as a page, the transfer form as a dialog.
             return new PointTransferHistoryPage(ctx);
         },
         Presentation::Page, false},
        {QString::fromLatin1(kPointTransferPage),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new PointTransferPage(ctx); },
         Presentation::Dialog, false},
    },
    [](AppContext& ctx) {
        // Uses find() and a null check, so a view model that isn't there is simply skipped and
        // needs no reset.
        if (auto* transfers = ctx.states.find<TransferViewModel>()) transfers->resetSession();
    },
});

}  // namespace
}  // namespace kavra
