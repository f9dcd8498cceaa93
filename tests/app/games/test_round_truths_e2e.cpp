// What the tables hold true against the demo server when the player and the world do what
// players and networks do: leave and come back mid-round, lose a tick, keep the exit question
// open, answer late. Each case checks the server's own record (read raw) and what the table
// shows.
#include "support/e2e_tables.h"
#include "support/shard.h"

#include "app/games/common/betting_round.h"
#include "app/games/common/exit_popup.h"
#include "app/games/common/live_banner.h"
#include "app/session/wallet.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kWaitMs = 20000;
constexpr int kTickMs = 100;

enum class Truth {
    BackInBetting,     // accepted, left, back in the next round's betting: chips go down
    LostResultTick,    // the result tick lost: the next list goes with the game open now
    QuestionAtSubmit,  // the exit question open at the submission point: nothing is sent
    KeptChipsDebited,  // chips kept from a visit show with their debit
    LateResult,        // the result answered late: the wheels rest on it
    EmptyConfirm,      // a confirm with nothing on the table sends nothing and says so
    StalledTicks,      // ticks stop: the table says so and takes no chip until they come again
    ServerClosed,      // the server ends the channel itself: the table joins again
    SlowSubmission,    // a list on its way: no chip goes on or off, and the table says why
};

struct Case {
    const char* name;
    Truth truth;
    int table;  // index into e2eTables()
};

const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {"back in betting, roulette", Truth::BackInBetting, 0},
        {"back in betting, divi 36", Truth::BackInBetting, 1},
        {"lost result tick, roulette", Truth::LostResultTick, 0},
        {"lost result tick, divi 36", Truth::LostResultTick, 1},
        {"exit question at the submission point, roulette", Truth::QuestionAtSubmit, 0},
        {"exit question at the submission point, divi 36", Truth::QuestionAtSubmit, 1},
        {"exit question at the submission point, zoz erozid", Truth::QuestionAtSubmit, 2},
        {"kept chips debited, roulette", Truth::KeptChipsDebited, 0},
        {"late result, divi 36", Truth::LateResult, 1},
        {"empty confirm, roulette", Truth::EmptyConfirm, 0},
        {"empty confirm, divi 36", Truth::EmptyConfirm, 1},
        {"stalled ticks, roulette", Truth::StalledTicks, 0},
        {"stalled ticks, divi 36", Truth::StalledTicks, 1},
        {"stalled ticks, zoz erozid", Truth::StalledTicks, 2},
        {"server closes the channel, divi 36", Truth::ServerClosed, 1},
        {"server closes the channel, zoz erozid", Truth::ServerClosed, 2},
        {"slow submission, divi 36", Truth::SlowSubmission, 1},
    };
    return list;
}

BettingRound& owner(RealClient& c, const E2eTable& t) {
    return static_cast<BettingRound&>(t.controller(c));
}

// Back to the lobby as the table's leave does (its unsent chips back), and the lobby's refresh.
bool toLobby(RealClient& c, const E2eTable& t) {
    owner(c, t).disConnectToServer();
    owner(c, t).leaveWithUnsentChips();
    c.nav().pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
    return QTest::qWaitFor(
        [&] { return qobject_cast<DashboardScreen*>(c.nav().topPage()) != nullptr; }, kWaitMs);
}

// Opens the table again through its card, up to its first tick.
bool reopen(RealClient& c, const E2eTable& t) {
    auto* lobby = qobject_cast<DashboardScreen*>(c.nav().topPage());
    if (!lobby || !QTest::qWaitFor([&] { return lobby->cards().size() == 3; }, kWaitMs))
        return false;
    DashboardGameCard* card = lobby->cards()[size_t(t.card)];
    QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
    return QTest::qWaitFor(
        [&] { return c.nav().routeNames().last() != QStringLiteral("/dashboard"); }, kWaitMs);
}

int acceptedFor(const DevServer& server, const QString& userId, const char* game, int gamesNo) {
    const std::optional<Json> record = serverRecord(server, userId);
    if (!record || !record->contains("games") || !(*record)["games"].contains(game)) return 0;
    int n = 0;
    for (const Json& round : (*record)["games"][game])
        if (round.value("games_no", -1) == gamesNo) n += round.value("accepted", 0);
    return n;
}

}  // namespace

class TestRoundTruthsE2e : public QObject {
    Q_OBJECT
private slots:
    void theTableTellsTheTruth_data() {
        QTest::addColumn<int>("which");
        for (size_t i = 0; i < cases().size(); ++i)
            if (inShard(int(i))) QTest::newRow(cases()[i].name) << int(i);
    }
    void theTableTellsTheTruth() {
        QFETCH(int, which);
        const Case& k = cases()[size_t(which)];
        const E2eTable& t = e2eTables()[size_t(k.table)];
        DevServer server;
        server.extraArguments = {QStringLiteral("--test-control")};
        QVERIFY2(server.start(kTickMs), qPrintable(server.error()));
        RealClient c(server);
        const QString userId = signInToLobby(c, "DEMO1", "demo123", kWaitMs);
        QVERIFY2(!userId.isEmpty(), "no lobby");
        t.registerStates(c, kTickMs);
        QVERIFY(openE2eTable(c, t, kWaitMs));
        BettingRound& round = owner(c, t);
        const games::BetBook& book = t.book(c);
        auto& profile = c.ctx().states.get<ProfileViewModel>();
        QVERIFY(waitForBetting(c, t, kWaitMs));
        const auto wallet0 = walletOnServer(server, userId);
        QVERIFY(wallet0);
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), wallet0->text(), kWaitMs);

        switch (k.truth) {
            case Truth::BackInBetting: {
                t.place(c, 3, 10);
                t.confirm(c);
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                const int firstGame = round.gamesNo();
                QVERIFY(toLobby(c, t));
                QCOMPARE(acceptedFor(server, userId, t.game, firstGame), 1);
                // Away over the round's end and into the next round's betting.
                QTest::qWait(70 * kTickMs);
                QVERIFY(reopen(c, t));
                QTRY_VERIFY_WITH_TIMEOUT(round.gameKnown(), kWaitMs);
                // The chips go down in betting, however long the game number took to come.
                QVERIFY(waitForBetting(c, t, kWaitMs));
                QVERIFY(!round.betsConfirmed());
                t.place(c, 7, 10);
                QCOMPARE(book.total(), qint64(10));
                t.confirm(c);
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                QVERIFY(round.gamesNo() > firstGame);
                QCOMPARE(acceptedFor(server, userId, t.game, round.gamesNo()), 1);
                break;
            }
            case Truth::LostResultTick: {
                // The channel is down over the round's result tick.
                Json outage = Json::object();
                outage["ticks"] = 3;
                outage["game"] = t.liveGame;
                outage["at"] = {{"timerBetTime", t.roundEndAt.seconds + 1},
                                {"timerStatus", t.roundEndAt.status}};
                QVERIFY(serverSwitch(server, {{"live_outage", outage}}));
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QVERIFY(waitForBetting(c, t, kWaitMs));
                t.place(c, 3, 10);
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                const int sentFor = round.gamesNo();
                // The server refuses a list for any game but the open one: it took this one.
                const auto held = serverBets(server, userId, t.game);
                QVERIFY(held);
                QCOMPARE(held->accepted, 1);
                QCOMPARE(acceptedFor(server, userId, t.game, sentFor), 1);
                break;
            }
            case Truth::QuestionAtSubmit: {
                t.place(c, 3, 10);
                games::ExitPopUp* question = games::ExitPopUp::open(c.ctx(), {}, [] {});
                round.leaveQuestionOpened(question);
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QVERIFY(!c.nav().dialogs().contains(question));
                QVERIFY(book.empty());
                QCOMPARE(profile.wallet().text(), wallet0->text());
                QCOMPARE(serverBets(server, userId, t.game)->accepted, 0);
                QCOMPARE(walletOnServer(server, userId)->text(), wallet0->text());
                break;
            }
            case Truth::KeptChipsDebited: {
                t.place(c, 3, 10);
                t.place(c, 7, 50);
                t.place(c, 9, 1);
                // The back action leaves the chips in the list; the lobby refreshes.
                round.disConnectToServer();
                c.nav().pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
                QTest::qWait(500);
                QCOMPARE(book.total(), qint64(61));
                QCOMPARE(profile.wallet().wholePoints(), wallet0->wholePoints() - 61);
                QCOMPARE(walletOnServer(server, userId)->text(), wallet0->text());
                break;
            }
            case Truth::LateResult: {
                QStringList drive;
                QObject::connect(&round, &RoundController::wheelStopRequested, &round,
                                 [&drive](int p) { drive << QString::number(p); });
                // The round's result answered 15 ticks late: after its announcement's wait and
                // into the next round.
                Json rule = Json::object();
                rule["ms"] = 15 * kTickMs;
                rule["count"] = 1;
                rule["prefix"] = "/api/divi_36_last_result";
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QVERIFY(serverSwitch(server, {{"delay", rule}}));
                QTRY_VERIFY_WITH_TIMEOUT(!drive.isEmpty(), kWaitMs);
                QVERIFY(!round.wheelSpinning());
                const auto last =
                    serverGet(server, QStringLiteral("divi_36_last_result?user_id=") + userId);
                QVERIFY(last && (*last)["data"].is_array() && !(*last)["data"].empty());
                QCOMPARE(drive.last(), QString::number((*last)["data"].back()["index"].get<int>()));
                break;
            }
            case Truth::StalledTicks: {
                auto* banner = c.nav().topPage()->findChild<games::LiveBanner*>();
                QVERIFY(banner && !banner->isVisible());
                QVERIFY(serverSwitch(server, Json::parse(R"({"tick_stall": {"seconds": 4}})")));
                QTRY_VERIFY_WITH_TIMEOUT(round.ticksStale(), kWaitMs);
                QVERIFY(banner->isVisible());
                t.place(c, 3, 10);
                QVERIFY(book.empty());
                QCOMPARE(profile.wallet().text(), wallet0->text());
                // The ticks come again: the banner goes and the table takes chips.
                QTRY_VERIFY_WITH_TIMEOUT(!round.ticksStale(), kWaitMs);
                QVERIFY(!banner->isVisible());
                QVERIFY(waitForBetting(c, t, kWaitMs));
                t.place(c, 7, 10);
                QCOMPARE(book.total(), qint64(10));
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                const auto held = serverBets(server, userId, t.game);
                QVERIFY(held);
                QCOMPARE(held->accepted, 1);
                QCOMPARE(held->stake, 10.0);
                break;
            }
            case Truth::ServerClosed: {
                QVERIFY(serverSwitch(server, Json::parse(R"({"live_kick": true})")));
                QTRY_VERIFY_WITH_TIMEOUT(round.channel().retryPending(), kWaitMs);
                QTRY_VERIFY_WITH_TIMEOUT(!round.channel().retryPending(), kWaitMs);
                // Ticks flow again and the next round plays.
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QVERIFY(waitForBetting(c, t, kWaitMs));
                t.place(c, 3, 10);
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                QCOMPARE(serverBets(server, userId, t.game)->accepted, 1);
                break;
            }
            case Truth::SlowSubmission: {
                Json rule = Json::object();
                rule["ms"] = 15 * kTickMs;
                rule["count"] = 1;
                rule["prefix"] = t.betPath;
                QVERIFY(serverSwitch(server, {{"delay", rule}}));
                t.place(c, 3, 10);
                t.confirm(c);
                QVERIFY(book.inFlight());
                t.place(c, 7, 10);
                t.clear(c);
                QCOMPARE(book.total(), qint64(10));
                QCOMPARE(book.bets().size(), size_t(1));
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                const auto held = serverBets(server, userId, t.game);
                QCOMPARE(held->accepted, 1);
                QCOMPARE(held->stake, 10.0);
                break;
            }
            case Truth::EmptyConfirm: {
                t.confirm(c);
                QTest::qWait(300);
                QCOMPARE(serverBets(server, userId, t.game)->accepted, 0);
                QCOMPARE(c.notice(t.noticeKind), QString::fromUtf8(games::msg::kNothingToSend));
                break;
            }
        }
    }
};

QTEST_MAIN(TestRoundTruthsE2e)
#include "test_round_truths_e2e.moc"
