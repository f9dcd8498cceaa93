#pragma once

#include "app/games/timer36/timer36_bet_repository.h"
#include "app/games/timer36/timer36_bets.h"

#include <QObject>
#include <memory>

namespace kavra {

struct AppContext;
class Timer36Controller;

// Submits a round's bets. On acceptance the controller's bets count as confirmed, the saved
// bets for "repeat" become the submitted list, the balance is fetched again, and the player
// sees and hears that the bets were accepted. A refusal or a failure changes nothing and is
// not shown; the local debit stays until the next balance refresh.
class Timer36BetViewModel : public QObject {
    Q_OBJECT
public:
    ~Timer36BetViewModel() override;

    void timer36BetApi(const timer36::BetList& bets, int gamesNo, AppContext& ctx);

    // {"user_id": text, "games_no": text, "bets": [{"game_id", "amount"}...]}, in this order.
    static Json betBody(const QString& userId, int gamesNo, const timer36::BetList& bets);

signals:
    void changed();

protected:
    Timer36BetViewModel(std::unique_ptr<Timer36BetRepository> repository,
                        QObject* parent = nullptr);
    // The round controller of the same variant.
    virtual Timer36Controller& controller(AppContext& ctx) = 0;

private:
    void accepted(timer36::BetList submitted, AppContext& ctx);

    std::unique_ptr<Timer36BetRepository> repository_;
};

class Divi36BetViewModel final : public Timer36BetViewModel {
    Q_OBJECT
public:
    explicit Divi36BetViewModel(AppContext& ctx, QObject* parent = nullptr);

protected:
    Timer36Controller& controller(AppContext& ctx) override;
};

class Zevar36BetViewModel final : public Timer36BetViewModel {
    Q_OBJECT
public:
    explicit Zevar36BetViewModel(AppContext& ctx, QObject* parent = nullptr);

protected:
    Timer36Controller& controller(AppContext& ctx) override;
};

}  // namespace kavra
