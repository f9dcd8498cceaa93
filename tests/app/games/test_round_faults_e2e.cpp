// The rounds against a demo server that misbehaves the way networks and servers do (its test
// switches: slow answers, refusals, a live channel that drops at the submission second), on
// every table a fault applies to. Each case checks both sides: what the server holds, read
// raw from its own record and wallet, and what the table shows (chips, total, balance,
// notice). No chip is shown that is not in play, nothing is sent twice, and the balance shown
// is the server's.
#include "support/e2e_tables.h"
#include "support/shard.h"

#include "app/games/common/bet_book.h"
#include "app/session/wallet.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kWaitMs = 20000;
constexpr int kTickMs = 100;

enum class Fault {
    ChipWhileConfirming,  // a chip placed while the confirm is out is refused, not left unsent
    DoubleConfirm,        // a second confirm while the first is out sends nothing
    ClearAfterAccepted,   // clearing after acceptance is refused; the server holds the chips
    ChannelDownAtSubmit,  // the submission second passes unseen: the chips come back
    ChannelDownAtEnd,     // the round's end passes unseen: the chips it held leave the table
    Refused,              // the server refuses the list: the chips come back with its message
    Captions,             // speech off: a spoken-only refusal shows as a caption
    ResultBeforeStart,    // the result comes before the wheels' delayed start: they run out to it
};

struct Case {
    const char* name;
    Fault fault;
    int table;  // index into e2eTables()
};

const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {"chip while confirming, roulette", Fault::ChipWhileConfirming, 0},
        {"chip while confirming, divi 36", Fault::ChipWhileConfirming, 1},
        {"double confirm, roulette", Fault::DoubleConfirm, 0},
        {"double confirm, divi 36", Fault::DoubleConfirm, 1},
        {"double confirm, zoz erozid", Fault::DoubleConfirm, 2},
        {"clear after acceptance, roulette", Fault::ClearAfterAccepted, 0},
        {"clear after acceptance, divi 36", Fault::ClearAfterAccepted, 1},
        {"channel down at the submission second, roulette", Fault::ChannelDownAtSubmit, 0},
        {"channel down at the submission second, divi 36", Fault::ChannelDownAtSubmit, 1},
        {"channel down at the submission second, zoz erozid", Fault::ChannelDownAtSubmit, 2},
        {"channel down at the round's end, roulette", Fault::ChannelDownAtEnd, 0},
        {"channel down at the round's end, divi 36", Fault::ChannelDownAtEnd, 1},
        {"channel down at the round's end, zoz erozid", Fault::ChannelDownAtEnd, 2},
        {"refused, roulette", Fault::Refused, 0},
        {"refused, divi 36", Fault::Refused, 1},
        {"refused, zoz erozid", Fault::Refused, 2},
        {"captions, roulette", Fault::Captions, 0},
        {"captions, divi 36", Fault::Captions, 1},
        {"captions, zoz erozid", Fault::Captions, 2},
        {"result before the wheels' start, divi 36", Fault::ResultBeforeStart, 1},
    };
    return list;
}

Json delayBets(const E2eTable& t, int ms, int count) {
    Json rule = Json::object();
    rule["ms"] = ms;
    rule["count"] = count;
    rule["prefix"] = t.betPath;
    Json body = Json::object();
    body["delay"] = rule;
    return body;
}

QString noticeOf(RealClient& c, Notices::Kind kind) {
    return c.notice(kind);
}

}  // namespace

class TestRoundFaultsE2e : public QObject {
    Q_OBJECT
private slots:
    void aFaultyWorldNeverShowsAChipThatIsNotInPlay_data() {
        QTest::addColumn<int>("which");
        for (size_t i = 0; i < cases().size(); ++i)
            if (inShard(int(i))) QTest::newRow(cases()[i].name) << int(i);
    }
    void aFaultyWorldNeverShowsAChipThatIsNotInPlay() {
        QFETCH(int, which);
        const Case& k = cases()[size_t(which)];
        const E2eTable& t = e2eTables()[size_t(k.table)];
        DevServer server;
        server.extraArguments = {QStringLiteral("--test-control")};
        // The wheels' start waits for a moment the round's result comes well before, and the
        // next round well after: a slower clock gives both sides room on a loaded machine.
        // Captions each keep their 2 s, one after another: at ten rounds a minute the
        // round's announcements would be out of date before their turn.
        const bool slower = k.fault == Fault::ResultBeforeStart || k.fault == Fault::Captions;
        const int tickMs = slower ? 3 * kTickMs : kTickMs;
        QVERIFY2(server.start(tickMs), qPrintable(server.error()));
        RealClient c(server);
        // A machine without speech: the captions carry what would have been said.
        c.audio.speechOff = k.fault == Fault::Captions;
        const char* user = k.fault == Fault::Captions ? "DEMO2" : "DEMO1";
        const QString userId = signInToLobby(c, user, "demo123", kWaitMs);
        QVERIFY2(!userId.isEmpty(), "no lobby");
        t.registerStates(c, tickMs);
        if (k.fault == Fault::ResultBeforeStart) {
            // The wheels start five ticks after the tick 1/1: the result is asked for at the
            // next tick (8/2) and the next round opens nine ticks later.
            c.ctx().states.registerFactory<Divi36Controller>([&c, tickMs] {
                Timer36Variant v = Timer36Variant::divi36().scaled(tickMs / 1000.0);
                v.delays.wheelStartMs = 5 * tickMs;
                return std::make_unique<Divi36Controller>(c.ctx(), v);
            });
        }
        QVERIFY(openE2eTable(c, t, kWaitMs));
        const games::BetBook& book = t.book(c);
        auto& profile = c.ctx().states.get<ProfileViewModel>();
        const auto wallet0 = walletOnServer(server, userId);
        QVERIFY(wallet0);
        QVERIFY(waitForBetting(c, t, kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), wallet0->text(), kWaitMs);

        switch (k.fault) {
            case Fault::ChipWhileConfirming: {
                QVERIFY(serverSwitch(server, delayBets(t, 1500, 1)));
                t.place(c, 3, 10);
                t.confirm(c);
                QVERIFY(book.inFlight());
                t.place(c, 7, 10);  // refused: the list on its way is what is played
                QCOMPARE(book.bets(), (games::BetList{{3, 10}}));
                QCOMPARE(book.total(), qint64(10));
                QCOMPARE(profile.wallet().wholePoints(), wallet0->wholePoints() - 10);
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                const auto held = serverBets(server, userId, t.game);
                QVERIFY(held);
                QCOMPARE(held->accepted, 1);
                QCOMPARE(held->stake, 10.0);
                break;
            }
            case Fault::DoubleConfirm: {
                QVERIFY(serverSwitch(server, delayBets(t, 1000, 2)));
                t.place(c, 3, 10);
                t.confirm(c);
                t.confirm(c);
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                // The round's own submission second comes and goes: still one list.
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                const auto held = serverBets(server, userId, t.game);
                QVERIFY(held);
                QCOMPARE(held->accepted, 1);
                QCOMPARE(held->stake, 10.0);
                break;
            }
            case Fault::ClearAfterAccepted: {
                t.place(c, 3, 10);
                t.place(c, 7, 10);
                t.confirm(c);
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                const auto server1 = walletOnServer(server, userId);
                QVERIFY(server1);
                QCOMPARE(server1->wholePoints(), wallet0->wholePoints() - 20);
                t.clear(c);
                QCOMPARE(book.total(), qint64(20));
                QCOMPARE(book.bets().size(), size_t(2));
                // What the table shows is what the server holds, no 20 points that do not exist.
                QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), server1->text(), kWaitMs);
                QCOMPARE(serverBets(server, userId, t.game)->stake, 20.0);
                break;
            }
            case Fault::ChannelDownAtSubmit: {
                Json outage = Json::object();
                outage["seconds"] = 1.5;
                outage["game"] = t.liveGame;
                outage["at"] = {{"timerBetTime", t.submitAt.seconds + 1},
                                {"timerStatus", t.submitAt.status}};
                QVERIFY(serverSwitch(server, {{"live_outage", outage}}));
                t.place(c, 3, 10);
                t.place(c, 7, 10);
                QCOMPARE(profile.wallet().wholePoints(), wallet0->wholePoints() - 20);
                // The channel comes back after the submission second: the chips come back.
                QTRY_VERIFY_WITH_TIMEOUT(book.empty(), kWaitMs);
                QCOMPARE(book.total(), qint64(0));
                QCOMPARE(noticeOf(c, t.noticeKind), QString(games::kChipsReturnedNotice));
                QCOMPARE(profile.wallet().wholePoints(), wallet0->wholePoints());
                const auto held = serverBets(server, userId, t.game);
                QVERIFY(held);
                QCOMPARE(held->accepted, 0);
                QCOMPARE(walletOnServer(server, userId)->text(), wallet0->text());
                break;
            }
            case Fault::ChannelDownAtEnd: {
                t.place(c, 3, 10);
                t.place(c, 7, 10);
                t.confirm(c);
                QTRY_VERIFY_WITH_TIMEOUT(book.accepted(), kWaitMs);
                Json outage = Json::object();
                outage["ticks"] = 3;
                outage["game"] = t.liveGame;
                outage["at"] = {{"timerBetTime", t.roundEndAt.seconds},
                                {"timerStatus", t.roundEndAt.status}};
                QVERIFY(serverSwitch(server, {{"live_outage", outage}}));
                // The next round's betting: the settled chips are gone from the table, with no
                // credit and no notice, and a new chip may go down.
                RoundController& rc = t.controller(c);
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QVERIFY(QTest::qWaitFor([&] { return rc.timerStatus() == 1; }, kWaitMs));
                QTRY_VERIFY_WITH_TIMEOUT(book.empty(), kWaitMs);
                QVERIFY(rc.timerStatus() == 1);
                QVERIFY(book.isOpen());
                const auto held = serverBets(server, userId, t.game);
                QVERIFY(held);
                QCOMPARE(held->accepted, 1);
                QCOMPARE(held->stake, 20.0);
                QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(),
                                          walletOnServer(server, userId)->text(), kWaitMs);
                break;
            }
            case Fault::Refused: {
                Json refuse = Json::object();
                refuse["reason"] = "insufficient balance";
                refuse["game"] = t.game;
                QVERIFY(serverSwitch(server, {{"refuse_bets", refuse}}));
                t.place(c, 3, 10);
                t.place(c, 7, 10);
                // The round's own submission is refused: the chips come back, with the why.
                QTRY_VERIFY_WITH_TIMEOUT(book.empty(), kWaitMs);
                QCOMPARE(noticeOf(c, t.noticeKind), QStringLiteral("Insufficient balance"));
                QCOMPARE(profile.wallet().wholePoints(), wallet0->wholePoints());
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                QCOMPARE(serverBets(server, userId, t.game)->accepted, 0);
                QCOMPARE(walletOnServer(server, userId)->text(), wallet0->text());
                QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), wallet0->text(), kWaitMs);
                break;
            }
            case Fault::ResultBeforeStart: {
                RoundController& rc = t.controller(c);
                QStringList drive;
                QObject::connect(&rc, &RoundController::wheelStartRequested, &rc,
                                 [&drive] { drive << QStringLiteral("start"); });
                QObject::connect(&rc, &RoundController::wheelStopRequested, &rc,
                                 [&drive](int p) { drive << QStringLiteral("stop %1").arg(p); });
                QVERIFY(waitPastSubmission(c, t, kWaitMs));
                // The round's result, then the delayed start, which runs out to it at once.
                QTRY_VERIFY_WITH_TIMEOUT(drive.contains(QStringLiteral("start")), kWaitMs);
                QCOMPARE(drive.size(), 3);
                QCOMPARE(drive[1], QStringLiteral("start"));
                QCOMPARE(drive[2], drive[0]);
                QVERIFY(!rc.wheelSpinning());
                // The position the wheels came to rest on is the server's result, read raw.
                const auto last =
                    serverGet(server, QStringLiteral("divi_36_last_result?user_id=") + userId);
                QVERIFY(last && (*last)["data"].is_array() && !(*last)["data"].empty());
                const Json& newest = (*last)["data"].back();
                QCOMPARE(drive[0], QStringLiteral("stop %1").arg(newest["index"].get<int>()));
                break;
            }
            case Fault::Captions: {
                t.place(c, 3, 10);
                t.place(c, 7, wallet0->wholePoints());  // more than is left
                QCOMPARE(book.total(), qint64(10));
                // Its turn comes once the captions before it (announcements) have had their
                // whole time.
                QTRY_COMPARE_WITH_TIMEOUT(c.notice(Notices::Kind::Caption),
                                          QStringLiteral("Not enough wallet balance!"),
                                          Notices::kCaptionWaitMs + Notices::kDurationMs);
                break;
            }
        }
    }
};

QTEST_MAIN(TestRoundFaultsE2e)
#include "test_round_faults_e2e.moc"
