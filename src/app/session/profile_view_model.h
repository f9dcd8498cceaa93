#pragma once

#include "app/session/profile_repository.h"
#include "app/session/wallet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace kavra {

struct AppContext;

// The signed-in player's display name and point balance, shared by every screen. A refresh
// takes both from the server; the games move the balance locally while chips are placed and
// taken back, until the next refresh replaces it.
class ProfileViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kInitialUserName = "TEST";
    static constexpr const char* kBlockedSpeech = "You are Blocked, please contact admin";

    explicit ProfileViewModel(AppContext& ctx, QObject* parent = nullptr);

    const Wallet& wallet() const { return wallet_; }
    // The balance with exactly two decimals.
    QString walletText() const { return wallet_.text(); }
    const QString& userName() const { return userName_; }

    // Refreshes name and balance from the server. The answer goes to the shared instance of
    // the context's registry, whichever instance started the call. A blocked account (status
    // 0) ends the session on the login screen with the server's message. Failures, refusals
    // and answers without data change nothing.
    void profileApi(AppContext& ctx);

    // A table's chips that the server does not hold (placed and not yet sent, or on their way):
    // the server's wallet still counts them, so every refresh shows the wallet less them, on
    // whichever screen the player is. Counted while `table` lives.
    void countChipsNotHeld(QObject* table, std::function<qint64()> points);

    void setBalance(Wallet value);
    void setUserName(QString name);
    void addBalance(qint64 points);
    void deductBalance(qint64 points);
    // Speaks the blocked-account message through the per-message speech pattern
    // (Audio::speakMessage), on the one shared speech engine.
    void playTTSMessage();
    // Back to the first values when a session ends, so the next player never sees the last
    // one's name or balance before the lobby's refresh answers.
    void resetSession();

signals:
    void changed();

private:
    void apply(const ProfileModel& profile, AppContext& ctx);

    qint64 chipsNotHeld() const;

    AppContext& ctx_;
    ProfileRepository repository_;
    std::vector<std::pair<QPointer<QObject>, std::function<qint64()>>> chipsNotHeld_;
    Wallet wallet_;
    QString userName_ = QString::fromLatin1(kInitialUserName);
};

}  // namespace kavra
