#include "app/session/profile_view_model.h"

#include "app/session/session_log.h"
#include "app/session/user_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/audio.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/session_scope.h"
#include "app/shell/settings.h"
#include "app/shell/typed_registry.h"

#include <QPointer>

namespace kavra {

ProfileViewModel::ProfileViewModel(AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), repository_(ctx.api, ctx.settings) {}

void ProfileViewModel::profileApi(AppContext& ctx) {
    const std::optional<QString> userId = ctx.states.get<UserViewModel>().getUser();
    // The state objects live for the whole run; the guard only covers the application going
    // down while a request is out.
    QPointer<ProfileViewModel> self(this);
    repository_.profileApi(userId, [self, &ctx](ProfileRepository::Result r) {
        if (!self) return;
        if (!r.ok()) {
            qCDebug(lcSession) << "profile refresh failed:" << r.failure->toString();
            return;
        }
        if (!r.model->isSuccess()) return;
        ctx.states.get<ProfileViewModel>().apply(*r.model, ctx);
    });
}

void ProfileViewModel::apply(const ProfileModel& profile, AppContext& ctx) {
    if (!profile.data) {
        qCDebug(lcSession) << "profile answer without data";
        return;
    }
    const ProfileData& data = *profile.data;
    // Name and balance change together or not at all: a balance that is not a number would
    // leave every balance reader (and the chip checks of the games) with nothing sound.
    if (const std::optional<Wallet> wallet = Wallet::fromJson(data.wallet)) {
        if (const auto name = jsonTextForm(data.username)) setUserName(*name);
        Wallet shown = *wallet;
        shown -= chipsNotHeld();
        setBalance(shown);
    } else {
        qCDebug(lcSession) << "profile wallet is not a number; name and balance kept";
    }

    if (profile.status() == 0.0) {
        ctx.session.end(ctx, SessionEnd::Blocked);
        if (const auto message = jsonTextForm(profile.message)) Utils::show(*message, ctx);
        playTTSMessage();
    }
}

void ProfileViewModel::resetSession() {
    wallet_ = Wallet();
    userName_ = QString::fromLatin1(kInitialUserName);
    emit changed();
}

void ProfileViewModel::countChipsNotHeld(QObject* table, std::function<qint64()> points) {
    chipsNotHeld_.emplace_back(table, std::move(points));
}

qint64 ProfileViewModel::chipsNotHeld() const {
    qint64 sum = 0;
    for (const auto& [table, points] : chipsNotHeld_)
        if (table) sum += points();
    return sum;
}

void ProfileViewModel::setBalance(Wallet value) {
    wallet_ = value;
    emit changed();
}

void ProfileViewModel::setUserName(QString name) {
    userName_ = std::move(name);
    emit changed();
}

void ProfileViewModel::addBalance(qint64 points) {
    wallet_ += points;
    emit changed();
}

void ProfileViewModel::deductBalance(qint64 points) {
    wallet_ -= points;
    emit changed();
}

void ProfileViewModel::playTTSMessage() {
    ctx_.audio.speakMessage(QString::fromLatin1(kBlockedSpeech));
}

}  // namespace kavra
