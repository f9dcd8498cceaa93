// Bets, last results and history of the Timer 36 games against a scripted REST server: the
// request bodies and URLs, what an acceptance and a result do, and answers that must change
// nothing.
#include "timer36_test_support.h"

#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_history_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kavra;
using namespace kavra::test;
using timer36::BetList;

namespace {

// The bodies are compared as serialized text, so the order of the members and whether a value is a
// number or a string are part of every check that uses this.
QString dump(const Json& j) {
    return QString::fromStdString(j.dump());
}

QString urlTail(const QString& url) {
    return url.section(QStringLiteral("/api/"), 1);
}

// The last entry is the newest result and the one that counts: its games_no 13 makes the running
// game 14, and its index 1 becomes the result position. The first entry differs in every member,
// so taking the wrong one would show.
const char* kTwoResults = R"({"success":true,"message":"ok","last_win_amount":360,"data":[
    {"id":12,"games_no":12,"number":0,"index":0,"status":2,"time":"a"},
    {"id":13,"games_no":13,"number":26,"index":1,"status":1,"time":"b"}]})";

// What a last-result answer left behind.
QString snapshot(const Timer36Controller& c, const Timer36LastResultViewModel& vm) {
    // One string holds all the values an answer may touch, so "nothing changed" is a single
    // comparison before and after. Flags print as 0 or 1. The wheel stop position is not in it,
    // and the tests check that separately.
    return QStringLiteral("games %1 index %2 show %3 hide %4 results %5 win %6")
        .arg(c.gamesNo())
        .arg(c.resultIndex())
        .arg(c.showResult())
        .arg(c.hideValue())
        .arg(vm.resultData().size())
        .arg(vm.winAmountText());
}

}  // namespace

// Each test builds its own TestApp, so no session, wallet or pending call passes from one to the
// next. Answers arrive only when a test replies or fails a call, and delays pass only when it
// advances the timers. Qt runs a test once per row of the function with the same name and "_data".
class TestTimer36Results : public QObject {
    Q_OBJECT
private slots:
    // The user id and game number travel as strings, the game_id and amount of each bet as
    // numbers, and the bets keep the order of the list. Neither call is answered, so both stay
    // pending and can be read by position.
    void betBodyKeepsOrderAndTypes() {
        TestApp t;
        signIn(t);
        t.ctx().states.get<Divi36BetViewModel>().timer36BetApi({{7, 5}, {40, 10}}, 1234, t.ctx());
        t.ctx().states.get<Zevar36BetViewModel>().timer36BetApi({{0, 2}}, 5, t.ctx());
        QCOMPARE(t.api.calls.size(), size_t(2));
        QCOMPARE(t.api.pending(0).method, QStringLiteral("POST"));
        QCOMPARE(t.api.pending(0).url, QStringLiteral("http://127.0.0.1:7373/api/divi_36_bet"));
        QCOMPARE(
            dump(t.api.pending(0).body),
            QStringLiteral(
                R"({"user_id":"7","games_no":"1234","bets":[{"game_id":7,"amount":5},{"game_id":40,"amount":10}]})"));
        QCOMPARE(urlTail(t.api.pending(1).url), QStringLiteral("zevar_36_bet"));
        QCOMPARE(
            dump(t.api.pending(1).body),
            QStringLiteral(R"({"user_id":"7","games_no":"5","bets":[{"game_id":0,"amount":2}]})"));
    }

    // Only an answer whose "success" is the boolean true accepts the bets; any other answer,
    // or none, gives the chips back with their debit and says so (with the server's message
    // when it sent one).
    void betAnswer_data() {
        QTest::addColumn<QString>("answer");  // JSON, or "fail" for a transport failure
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("notice");  // shown when the chips come back
        // The fallback notice, expected in the rows whose answer carries no message of its own.
        const QString back = QString::fromLatin1(games::kChipsReturnedNotice);
        QTest::newRow("accepted") << R"({"success":true,"message":"Bet placed successfully"})"
                                  << true << "";
        QTest::newRow("refused") << R"({"success":false,"message":"Insufficient balance"})" << false
                                 << "Insufficient balance";
        // The message reads like a success, yet without the "success" member the bets are refused
        // and that same text is shown as the reason.
        QTest::newRow("no success member")
            << R"({"message":"Bet placed successfully"})" << false << "Bet placed successfully";
        QTest::newRow("success as text") << R"({"success":"true"})" << false << back;
        QTest::newRow("success as number") << R"({"success":1})" << false << back;
        // The object inside the array would be accepted on its own; the top level has to be the
        // object.
        QTest::newRow("not an object") << R"([{"success":true}])" << false << back;
        QTest::newRow("transport failure") << "fail" << false << back;
    }
    void betAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, notice);
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        c.setGamesNo(13);
        c.chooseChip(10);
        c.activeSingleBet(7, 10, t.ctx());
        // A list unlike the one on the table, so the two outcomes can be told apart: acceptance
        // replaces it with {7, 10}, a refusal must leave {1, 2} in place.
        c.setLastBets({{1, 2}});
        Timer36Effects fx(t, c);
        c.confirmBets(t.ctx());
        // While the list is out, the table is what is being played: no chip joins it, and a
        // second confirm sends nothing.
        c.activeSingleBet(8, 10, t.ctx());
        c.confirmBets(t.ctx());
        QCOMPARE(t.api.calls.size(), size_t(1));
        QCOMPARE(c.bets(), (BetList{{7, 10}}));
        // Drops the effects gathered up to here, so the lists below hold only what the answer
        // itself caused.
        fx.take();
        if (answer == "fail")
            t.api.fail(ApiFailure::timeout());
        else
            t.api.reply(Json::parse(answer.toStdString()));
        if (accepted) {
            QCOMPARE(fx.take(),
                     (QStringList{"GET profile/7", "image assets/timer_36/bet_accepted.png",
                                  "speak Bet accepted successfully."}));
            QVERIFY(c.betsConfirmed());
            QCOMPARE(c.lastBets(), (BetList{{7, 10}}));
            // Acceptance leaves the chips on the table; only a refusal empties it.
            QCOMPARE(c.bets(), (BetList{{7, 10}}));
            // 5000 less the chip of 10. The profile request that acceptance sends is still
            // unanswered, so this figure comes from the local debit and not from the server.
            QCOMPARE(t.ctx().states.get<ProfileViewModel>().wallet(), points(4990));
        } else {
            QCOMPARE(fx.take(), QStringList{"text " + notice});
            QVERIFY(!c.betsConfirmed());
            QCOMPARE(c.lastBets(), (BetList{{1, 2}}));
            // A refusal undoes the whole placement: the table is empty, the total is 0 and the
            // wallet is back at 5000.
            QVERIFY(c.bets().empty());
            QCOMPARE(c.totalBet(), 0);
            QCOMPARE(t.ctx().states.get<ProfileViewModel>().wallet(), points(5000));
        }
    }

    // At the result tick: the wheels are told at once, everything else 5.8 s later.
    void resultAnnounced_data() {
        QTest::addColumn<QString>("last");  // the last entry of "data"
        QTest::addColumn<QString>("speech");
        QTest::addColumn<int>("index");
        // The rows cover the three colour words of the speech: status 1 is black, 2 is Green and 0
        // is red.
        QTest::newRow("black") << R"({"games_no":13,"number":26,"index":1,"status":1})"
                               << "Win number is 26 black" << 1;
        QTest::newRow("zero is Green") << R"({"games_no":13,"number":0,"index":0,"status":2})"
                                       << "Win number is 0 Green" << 0;
        // 36 is the highest index taken, as the wheel's positions run from 0 to 36; the unusable
        // answers below include 37.
        QTest::newRow("last pocket") << R"({"games_no":13,"number":32,"index":36,"status":0})"
                                     << "Win number is 32 red" << 36;
        // With neither number nor status in the entry, both the number and the colour come from
        // the wheel's own pocket at index 7, which is 29 black.
        QTest::newRow("number missing: the pocket at index") << R"({"games_no":13,"index":7})"
                                                             << "Win number is 29 black" << 7;
    }
    void resultAnnounced() {
        QFETCH(QString, last);
        QFETCH(QString, speech);
        QFETCH(int, index);
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& vm = t.ctx().states.get<Divi36LastResultViewModel>();
        c.setGamesNo(13);
        // Set beforehand so that its clearing can be seen: the snapshots show hide 1 until the
        // words are spoken and hide 0 after them.
        c.isHideValue(true);
        Timer36Effects fx(t, c);
        c.requestResult(t.ctx());
        QCOMPARE(urlTail(t.api.pending().url), QStringLiteral("divi_36_last_result?user_id=7"));
        fx.take();
        // The win amount comes as text here and as a number in the two-result answer.
        t.api.replyText(("{\"success\":true,\"last_win_amount\":\"12.5\",\"data\":[" +
                         last.toStdString() + "]}")
                            .c_str());
        // No start was coming (no round's start tick came): the stop starts the wheels.
        QCOMPARE(fx.take(), (QStringList{QStringLiteral("wheel start"),
                                         QStringLiteral("wheel stop %1").arg(index)}));
        QCOMPARE(c.wheelStopPosition(), index);
        // The game number is the server's from its answer on; the rest waits for the words.
        QCOMPARE(snapshot(c, vm), QStringLiteral("games 14 index 0 show 0 hide 1 results 0 win 0"));
        // The two steps close in on the delay from both sides: nothing at 5799 ms, everything at
        // 5800 ms.
        t.timers.advance(5799);
        QCOMPARE(fx.take(), QStringList{});
        t.timers.advance(1);
        // The speech comes before the profile request, and the comparison fixes that order.
        QCOMPARE(fx.take(), (QStringList{"speak " + speech, "GET profile/7"}));
        QCOMPARE(snapshot(c, vm),
                 QStringLiteral("games 14 index %1 show 1 hide 0 results 1 win 12.5").arg(index));
    }

    // On opening the screen: game number, position and list at once; nothing said or spun.
    void openingTakesResultsAtOnce() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& vm = t.ctx().states.get<Divi36LastResultViewModel>();
        // A win amount from earlier, which the opening must keep: the answer carries 360, but the
        // snapshot below still shows 5.
        vm.setWinAmount(Json(5));
        Timer36Effects fx(t, c);
        c.learnGameNumber(t.ctx());
        fx.take();
        t.api.replyText(kTwoResults);
        QCOMPARE(fx.take(), QStringList{});
        QCOMPARE(snapshot(c, vm), QStringLiteral("games 14 index 1 show 0 hide 0 results 2 win 5"));
        QCOMPARE(vm.resultData().back().number, 26);
        // Well past the 5.8 seconds of a round's result, so an announcement scheduled by mistake
        // would have come out by now.
        t.timers.advance(10000);
        QCOMPARE(fx.take(), QStringList{});
    }

    // Zevar 36 has only the opening form, on its own endpoint.
    void zevarTakesResultsAtOnce() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Zevar36Controller>();
        auto& vm = t.ctx().states.get<Zevar36LastResultViewModel>();
        Timer36Effects fx(t, c);
        // On opening the table; the round's result (asked by the phase table with the flag) is
        // covered by the controller's round-after-round test.
        c.learnGameNumber(t.ctx());
        QCOMPARE(urlTail(t.api.pending().url), QStringLiteral("zevar_36_last_result?user_id=7"));
        fx.take();
        t.api.replyText(kTwoResults);
        t.timers.advance(10000);
        QCOMPARE(fx.take(), QStringList{});
        // The win stays 0 although the answer carries 360, as with the opening form of Divi 36.
        QCOMPARE(snapshot(c, vm), QStringLiteral("games 14 index 1 show 0 hide 0 results 2 win 0"));
    }

    // Answers that cannot drive the game change nothing, in either mode, and never crash.
    void unusableResults_data() {
        QTest::addColumn<QString>("answer");  // or "fail"
        QTest::addColumn<QStringList>("effects");
        const QStringList none;
        QTest::newRow("empty data") << R"({"success":true,"data":[]})" << none;
        // The win amount must not be taken on its own when there is no result beside it.
        QTest::newRow("no data") << R"({"success":true,"last_win_amount":5})" << none;
        QTest::newRow("data not a list") << R"({"success":true,"data":{"index":1}})" << none;
        QTest::newRow("no index") << R"({"success":true,"data":[{"games_no":13,"number":26}]})"
                                  << none;
        QTest::newRow("index 37")
            << R"({"success":true,"data":[{"games_no":13,"number":26,"index":37}]})" << none;
        QTest::newRow("index -1")
            << R"({"success":true,"data":[{"games_no":13,"number":26,"index":-1}]})" << none;
        QTest::newRow("index as text")
            << R"({"success":true,"data":[{"games_no":13,"number":26,"index":"1"}]})" << none;
        QTest::newRow("index real")
            << R"({"success":true,"data":[{"games_no":13,"number":26,"index":1.5}]})" << none;
        QTest::newRow("no game number")
            << R"({"success":true,"data":[{"number":26,"index":1}]})" << none;
        // The running game is the result's number plus one, and 2147483647 + 1 does not fit a
        // 32-bit int, so the whole answer is dropped.
        QTest::newRow("game number too large")
            << R"({"success":true,"data":[{"games_no":2147483647,"number":26,"index":1}]})" << none;
        // The first entry is usable, but the last one decides and there is no falling back to an
        // earlier entry.
        QTest::newRow("last entry not an object")
            << R"({"success":true,"data":[{"games_no":13,"number":26,"index":1},7]})" << none;
        QTest::newRow("body not an object") << R"([1,2])" << none;
        QTest::newRow("transport failure") << "fail" << none;
        // The entry has a game number and a valid index, so it is the refusal alone that keeps it
        // from being used.
        QTest::newRow("refused with message")
            << R"({"success":false,"message":"User not found","data":[{"games_no":13,"index":1}]})"
            << QStringList{"text User not found"};
        // A missing "success" counts as a refusal, as it does for bets, and the message is still
        // shown.
        QTest::newRow("no success member")
            << R"({"message":"Try later","data":[{"games_no":13,"index":1}]})"
            << QStringList{"text Try later"};
        QTest::newRow("refused without message") << R"({"success":false})" << none;
    }
    void unusableResults() {
        QFETCH(QString, answer);
        QFETCH(QStringList, effects);
        // Both modes share the rows: the result of a round and the opening of the screen must
        // ignore the same answers and show the same messages.
        for (bool atResult : {true, false}) {
            TestApp t;
            signIn(t);
            auto& c = t.ctx().states.get<Divi36Controller>();
            auto& vm = t.ctx().states.get<Divi36LastResultViewModel>();
            // The starting values differ from the defaults and from what the answers carry, so
            // both a reset and a wrongly taken answer would change the snapshot.
            c.setGamesNo(13);
            c.notifyData(4);
            Timer36Effects fx(t, c);
            const QString before = snapshot(c, vm);
            atResult ? c.requestResult(t.ctx()) : c.learnGameNumber(t.ctx());
            fx.take();
            if (answer == "fail")
                t.api.fail(ApiFailure::format("not json"));
            else
                t.api.reply(Json::parse(answer.toStdString()));
            // Passes the 5.8 second delay, so changes that would only come late are caught too.
            t.timers.advance(10000);
            QCOMPARE(fx.take(), effects);
            QCOMPARE(snapshot(c, vm), before);
            // An empty stop position means the wheels were never given a place to stop.
            QVERIFY(!c.wheelStopPosition());
        }
    }

    void history() {
        TestApp t;
        signIn(t);
        Divi36GHViewModel vm(t.ctx());
        // The status is LOADING from construction, before anything has been asked.
        QCOMPARE(kavra::toString(vm.response().status), QStringLiteral("Status.LOADING"));
        QSignalSpy changed(&vm, &Timer36GHViewModel::changed);
        vm.timer36GHApi();
        // One signal for the request itself; the answer brings the second.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(urlTail(t.api.pending().url),
                 QStringLiteral("divi_36_bet_history?limit=5&user_id=7"));
        // The second entry gives its game number and amounts as text. Both forms must be readable
        // as values, while writing the entry back keeps the text as it came, "4.50" included.
        t.api.replyText(R"({"success":true,"message":"ok","result_count":2,"data":[
            {"games_no":13,"win_number":17,"game_id":17,"amount":10,"win_amount":360},
            {"games_no":"13","win_number":17,"game_id":45,"amount":"20","win_amount":"4.50"}]})");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(kavra::toString(vm.response().status), QStringLiteral("Status.COMPLETED"));
        const auto& data = *vm.response().data->data;
        QCOMPARE(data.size(), size_t(2));
        QCOMPARE(data[0].winAmountValue(), 360.0);
        QCOMPARE(data[1].winAmountValue(), 4.5);
        // Written back with the same members in the same order.
        QCOMPARE(
            dump(data[1].toJson()),
            QStringLiteral(
                R"({"games_no":"13","win_number":17,"game_id":45,"amount":"20","win_amount":"4.50"})"));

        // Asking again returns to LOADING even though a completed list is held, and a failure then
        // ends in ERROR with the failure's own text as message.
        vm.timer36GHApi();
        QCOMPARE(kavra::toString(vm.response().status), QStringLiteral("Status.LOADING"));
        t.api.fail(ApiFailure::timeout());
        QCOMPARE(kavra::toString(vm.response().status), QStringLiteral("Status.ERROR"));
        QCOMPARE(*vm.response().message, ApiFailure::timeout().toString());

        // The panel closes before the answer arrives, and the next panel opens at once, in
        // the memory the closed one left (same size, just freed). The late answer is dropped:
        // it must not land in the new panel.
        auto* gone = new Zevar36GHViewModel(t.ctx());
        gone->timer36GHApi();
        QCOMPARE(urlTail(t.api.pending().url),
                 QStringLiteral("zevar_36_bet_history?limit=5&user_id=7"));
        delete gone;
        auto reopened = std::make_unique<Zevar36GHViewModel>(t.ctx());
        reopened->timer36GHApi();
        // Deleting the panel does not withdraw its call: the closed panel's request is still
        // pending in front of the new one's.
        QCOMPARE(t.api.calls.size(), size_t(2));
        // Attached after the request, so the signal of the request is not counted and the first
        // one seen must come from an answer.
        QSignalSpy reopenedChanged(reopened.get(), &Timer36GHViewModel::changed);
        // Replies go to the oldest pending call, so this one belongs to the deleted panel; the
        // next reply is the reopened panel's own.
        t.api.replyText(R"({"success":true,"data":[{"games_no":1,"win_number":2}]})");
        QCOMPARE(reopenedChanged.count(), 0);
        QCOMPARE(kavra::toString(reopened->response().status), QStringLiteral("Status.LOADING"));
        t.api.replyText(R"({"success":true,"data":[]})");
        QCOMPARE(reopenedChanged.count(), 1);
        QCOMPARE(kavra::toString(reopened->response().status), QStringLiteral("Status.COMPLETED"));
        QVERIFY(reopened->response().data->data->empty());
    }

    void historyWinAmount_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("value");
        QTest::newRow("absent") << R"({})" << 0.0;
        QTest::newRow("zero") << R"({"win_amount":0})" << 0.0;
        QTest::newRow("number") << R"({"win_amount":45})" << 45.0;
        // Spaces around the number are ignored.
        QTest::newRow("text") << R"({"win_amount":" 45.5 "})" << 45.5;
        // Text that is no number, like null or a list, counts as 0 and does not reject the entry.
        QTest::newRow("unreadable text") << R"({"win_amount":"lots"})" << 0.0;
        QTest::newRow("null") << R"({"win_amount":null})" << 0.0;
        QTest::newRow("list") << R"({"win_amount":[45]})" << 0.0;
    }
    void historyWinAmount() {
        QFETCH(QString, entry);
        QFETCH(double, value);
        QCOMPARE(Timer36GHModel::Data::fromJson(Json::parse(entry.toStdString())).winAmountValue(),
                 value);
    }

    void modelsWriteThemselvesBack() {
        const auto record = Timer36LastResultModel::fromJson(Json::parse(kTwoResults));
        QVERIFY(record);
        // The members come out in the model's own order: "message" is written before "success",
        // although the answer had them the other way round.
        QCOMPARE(dump(record->toJson()),
                 QStringLiteral(
                     R"({"message":"ok","success":true,"last_win_amount":360,"data":[)"
                     R"({"id":12,"games_no":12,"number":0,"index":0,"status":2,"time":"a"},)"
                     R"({"id":13,"games_no":13,"number":26,"index":1,"status":1,"time":"b"}]})"));
        // Members that are absent are written as null, and so is an index of the wrong type: the
        // text "x" is not kept.
        const auto sparse =
            Timer36LastResultModel::fromJson(Json::parse(R"({"data":[{"index":"x"}]})"));
        QCOMPARE(
            dump(sparse->toJson()),
            QStringLiteral(
                R"({"message":null,"success":null,"last_win_amount":null,"data":[)"
                R"({"id":null,"games_no":null,"number":null,"index":null,"status":null,"time":null}]})"));
        // An absent message is written as null, but an absent "data" is left out altogether, so a
        // missing list stays distinct from an empty one.
        const auto history =
            Timer36GHModel::fromJson(Json::parse(R"({"result_count":0,"success":true})"));
        QCOMPARE(dump(history->toJson()),
                 QStringLiteral(R"({"message":null,"success":true,"result_count":0})"));
    }

    // Without a stored user id nothing is sent.
    void noSession() {
        // The app is started without signing in, so there is no user id to put into the bodies and
        // URLs.
        TestApp t;
        t.start();
        t.ctx().states.get<Divi36BetViewModel>().timer36BetApi({{7, 5}}, 1, t.ctx());
        t.ctx().states.get<Divi36LastResultViewModel>().timer36LastResultApi(true, t.ctx());
        QVERIFY(!t.api.hasPending());
        Divi36GHViewModel vm(t.ctx());
        vm.timer36GHApi();
        // The history ends in ERROR here; left at LOADING, it would wait for an answer to a
        // request that was never sent.
        QCOMPARE(kavra::toString(vm.response().status), QStringLiteral("Status.ERROR"));
        QVERIFY(!t.api.hasPending());
    }
};

// Supplies main() and runs the slots. The class is declared in a .cpp file, so its moc output has
// to be included after it.
QTEST_MAIN(TestTimer36Results)
#include "test_timer36_results.moc"
