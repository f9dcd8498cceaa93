#pragma once

#include "app/games/common/bet_book.h"
#include "app/games/timer36/timer36_bets.h"
#include "app/games/timer36/timer36_repositories.h"

#include <QObject>
#include <memory>

namespace kavra {

struct AppContext;

// Submits a round's bets and tells the round controller how it ended, exactly once (`done`):
// accepted, refused by the server, or failed. On acceptance the balance is fetched again and
// the player sees and hears that the bets were accepted; what the table does with any outcome
// is the controller's.
class Timer36BetViewModel : public QObject {
    Q_OBJECT
public:
    ~Timer36BetViewModel() override;

    void timer36BetApi(const timer36::BetList& bets, int gamesNo, AppContext& ctx,
                       games::OnSubmitted done = {});

    // {"user_id": text, "games_no": text, "bets": [{"game_id", "amount"}...]}, in this order.
    static Json betBody(const QString& userId, int gamesNo, const timer36::BetList& bets);

signals:
    void changed();

protected:
    Timer36BetViewModel(std::unique_ptr<Timer36BetRepository> repository,
                        QObject* parent = nullptr);

private:
    std::unique_ptr<Timer36BetRepository> repository_;
};

// The two variants' submitters differ only in their endpoint.
class Divi36BetViewModel final : public Timer36BetViewModel {
    Q_OBJECT
public:
    explicit Divi36BetViewModel(AppContext& ctx, QObject* parent = nullptr);
};

class Zevar36BetViewModel final : public Timer36BetViewModel {
    Q_OBJECT
public:
    explicit Zevar36BetViewModel(AppContext& ctx, QObject* parent = nullptr);
};

}  // namespace kavra
