// Point transfers: the list models, the calls of the shared view model with scripted answers,
// the "POINT TRANSFER" dialog, the selection rules and the transfer history page.
#include "app/lobby/dashboard_menu.h"
#include "app/lobby/dashboard_screen.h"
#include "app/lobby/point_transfer_history_page.h"
#include "app/lobby/point_transfer_page.h"
#include "app/lobby/transfer_selection.h"
#include "app/lobby/transfer_view_model.h"
#include "app/net/json_records.h"
#include "app/session/profile_view_model.h"
#include "app/session/session_test_support.h"
#include "ui/box_button.h"
#include "ui/shown_text.h"
#include "ui/text_widget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using kavra::test::settle;
using kavra::test::storeSession;
using kavra::test::TestApp;

namespace {

// Reads the DarkText kind only; the answer tests below take an empty string to mean that no such
// notice was shown.
QString darkNotice(TestApp& t) {
    return kavra::test::noticeText(t, Notices::Kind::DarkText);
}

// The signed-in application (user 42) with nothing pending.
void startSignedIn(TestApp& t) {
    // The session is stored after start() and before the route is pushed. Calls are cleared last,
    // so whatever was recorded on the way in cannot show up in a test's own expectations.
    t.start();
    storeSession(t);
    t.nav().pushNamedAndRemoveUntil("/login");
    settle();
    t.api.calls.clear();
}

// One line per unanswered call, in the order sent: the method and what follows the last slash,
// query included. A URL ending in "/42" therefore reads "GET 42". Answered calls drop out, so
// after a reply the list holds just the calls that the reply set off.
QStringList pendingUrls(const TestApp& t) {
    QStringList urls;
    for (const auto& c : t.api.calls) urls << c.method + " " + c.url.section('/', -1);
    return urls;
}

// The page is destroyed when its dialog closes, so a test that may close it has to watch the
// returned pointer through a QPointer, as transferAnswers() does.
PointTransferPage* openTransferDialog(TestApp& t) {
    auto* page = new PointTransferPage(t.ctx());
    DialogOptions options;
    options.barrier = Barrier::Transparent;
    options.dismissible = false;
    t.nav().openDialog(page, options);
    return page;
}

// The page asks for its data only after its first frame. Settling and then advancing the test
// timers by 0 gets past that point, so callers find the three opening requests already pending.
PointTransferHistoryPage* openHistory(TestApp& t) {
    auto* page = new PointTransferHistoryPage(t.ctx());
    t.nav().push(page, "PointTransferHistoryPage");
    settle();
    t.timers.advance(0);
    return page;
}

// Statuses 0 and 2 are both present because the history page words them differently ("Pending" and
// "Reject"). The order of the members matters too: modelsWriteBackInTheirOrder() compares the
// written text with this one.
const char* const kReceived = R"({"status":true,"transfers":[
    {"transfer_id":7,"amount":"250.00","status":0,"created_at":"t1","sender_username":"DEMO2","receiver_username":"DEMO1"},
    {"transfer_id":8,"amount":"75.50","status":2,"created_at":"t2","sender_username":"DEMO3","receiver_username":"DEMO1"},
    {"transfer_id":9,"amount":"10.00","status":0,"created_at":"t3","sender_username":"DEMO2","receiver_username":"DEMO1"}]})";
// Pattern for one row. The bounds test copies it thousands of times and overwrites the id, and in
// the first copy the name and amount as well.
const char* const kReceivedRow =
    R"({"transfer_id":1,"amount":"1.00","status":0,"created_at":"t","sender_username":"DEMO2","receiver_username":"DEMO1"})";
// Sent rows carry no sender, and the receiver stands before the creation time, unlike in
// kReceived. The sender model has to write back that order.
const char* const kSent = R"({"status":true,"transfers":[
    {"transfer_id":3,"amount":"100.00","status":0,"receiver_username":"DEMO2","created_at":"t4"},
    {"transfer_id":4,"amount":"40.00","status":2,"receiver_username":"DEMO2","created_at":"t5"}]})";

// Keeps the order of the rows on the page, so comparing the result also checks how the page sorted
// them.
QStringList ids(const std::vector<TransferRow*>& rows) {
    QStringList out;
    for (TransferRow* r : rows) out << r->data().id;
    return out;
}

// Gives the ids in row order, not in the order of the taps. After tapping 9 and then 7 this
// returns 7, 9, while the request sent from the same selection lists 9 first.
QStringList selectedIds(const std::vector<TransferRow*>& rows) {
    QStringList out;
    for (TransferRow* r : rows)
        if (r->isSelected()) out << r->data().id;
    return out;
}

// Sends a real press and release to the middle of the widget, so a test passes through the
// widget's own mouse handling instead of calling a handler directly.
void tap(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

// Tests that need the application build their own TestApp, so no session, selection or pending
// call carries over from one to the next. A slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    // Compares the dumped text rather than single members, so a member written in another place,
    // left out or given another type fails the test.
    void modelsWriteBackInTheirOrder() {
        const Json received = Json::parse(kReceived);
        const auto r = TransferAmountListModel::fromJson(received);
        QVERIFY(r && r->isValid());
        QCOMPARE(r->toJson().dump(), received.dump());
        const Json sent = Json::parse(kSent);
        const auto s = SenderTransferAmountListModel::fromJson(sent);
        QVERIFY(s && s->isValid());
        QCOMPARE(s->toJson().dump(), sent.dump());
        QCOMPARE(r->transfers->at(1).senderUsername, std::optional<QString>("DEMO3"));
    }

    // Three results are kept apart: "decoded" says whether a model came back at all, "valid" what
    // isValid() says of it, and "rows" how many records it holds.
    void modelsOfBadShapes_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("rows");
        QTest::newRow("not an object") << R"([1,2])" << false << false << 0;
        QTest::newRow("transfers not a list")
            << R"({"status":true,"transfers":{}})" << false << false << 0;
        // A missing list is no error: the model is valid and has no rows. A list member of another
        // type, as in the row above, gives no model.
        QTest::newRow("no transfers") << R"({"status":true})" << true << true << 0;
        // The text "true" is not taken for the boolean. The answer still decodes, but it is not
        // valid.
        QTest::newRow("status as text")
            << R"({"status":"true","transfers":[]})" << true << false << 0;
        // Each member has the opposite type to the one in kReceived: a text id, a numeric amount,
        // a text status. Even the bare 5 counts as a record, hence two rows, both without values.
        QTest::newRow("records of wrong types")
            << R"({"status":true,"transfers":[5,{"transfer_id":"7","amount":12,"status":"0"}]})"
            << true << true << 2;
    }
    void modelsOfBadShapes() {
        QFETCH(QString, body);
        QFETCH(bool, decoded);
        QFETCH(bool, valid);
        QFETCH(int, rows);
        const auto m = TransferAmountListModel::fromJson(Json::parse(body.toStdString()));
        QCOMPARE(m.has_value(), decoded);
        // Without a model there is nothing further to compare, and reading through the empty
        // optional would be undefined.
        if (!m) return;
        QCOMPARE(m->isValid(), valid);
        // An absent list counts as 0 here, which is what the "no transfers" row expects.
        QCOMPARE(m->transfers ? int(m->transfers->size()) : 0, rows);
        // A member of the wrong type reads as absent and writes back as null.
        for (const auto& t :
             m->transfers.value_or(std::vector<TransferAmountListModel::Transfers>{}))
            QVERIFY(!t.transferId && !t.amount && !t.status);
    }

    // The keys are sent one by one, as a player would type them. Both the name and the PIN end up
    // in capitals: "12ab" is sent as "12AB", though the field shows only dots.
    void dialogSendsWhatWasTypedInCapitals() {
        TestApp t;
        startSignedIn(t);
        PointTransferPage* page = openTransferDialog(t);
        QTest::keyClicks(page->userNameField(), "demo2");
        QTest::keyClicks(page->amountField(), "12.5");
        QTest::keyClicks(page->pinField(), "12ab");
        QCOMPARE(page->userNameField()->text(), QString("DEMO2"));
        // One "•" per character typed; the PIN itself is never on screen.
        QCOMPARE(page->pinField()->displayText(), QString::fromUtf8("••••"));
        tap(page->transferButton());
        QCOMPARE(pendingUrls(t), QStringList({"POST transferAmount"}));
        // The user id comes from the stored session, not from the dialog, and the amount travels
        // as the typed text "12.5", not as a number.
        QCOMPARE(
            t.api.pending().body.dump(),
            R"({"user_id":"42","receiver_username":"DEMO2","amount":"12.5","password":"12AB"})");

        // Empty fields are not checked here; the server says what is wrong.
        t.api.replyText(R"({"status":false,"message":"Wrong PIN"})");
        // The refusal above had to come first, because a second transfer is ignored while one is
        // in flight. It also sets off refresh calls, and these are cleared so that pending() is
        // the second transfer.
        t.api.calls.clear();
        page->amountField()->clear();
        tap(page->transferButton());
        QVERIFY(t.api.pending().body["amount"] == Json(""));
    }

    // Two separate decisions are tabulated. The dialog closes only on a true status, while the
    // notice and the refresh need just a message that is text. An answer without such a message is
    // dropped whole, even if its status is true.
    void transferAnswers_data() {
        QTest::addColumn<QString>("answer");  // empty: the call fails
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("accepted") << R"({"status":true,"message":"Points transferred"})" << true
                                  << "Points transferred" << true;
        // A refusal still refreshes the figures, although the dialog stays open.
        QTest::newRow("refused") << R"({"status":false,"message":"Invalid PIN"})" << false
                                 << "Invalid PIN" << true;
        // A missing status counts as not accepted, but the message is shown all the same.
        QTest::newRow("status missing") << R"({"message":"Odd"})" << false << "Odd" << true;
        QTest::newRow("message not text")
            << R"({"status":true,"message":5})" << false << "" << false;
        QTest::newRow("not an object") << R"(["status"])" << false << "" << false;
        QTest::newRow("call failed") << "" << false << "" << false;
    }
    void transferAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QFETCH(QString, notice);
        QFETCH(bool, refreshes);
        TestApp t;
        startSignedIn(t);
        PointTransferPage* page = openTransferDialog(t);
        // In the "accepted" row the page is deleted during the test, so the raw pointer may be
        // used after the answer only where the dialog is expected to stay.
        QPointer<PointTransferPage> guard(page);
        page->userNameField()->setText("DEMO2");
        page->amountField()->setText("10");
        page->pinField()->setText("1234");
        tap(page->transferButton());
        if (answer.isEmpty())
            t.api.fail(ApiFailure::timeout());
        else
            t.api.reply(Json::parse(answer.toStdString()));
        // The checks on the guard and the dialog list come after settle(), once the closing has
        // been carried out.
        settle();
        QCOMPARE(darkNotice(t), notice);
        QCOMPARE(guard.isNull(), closes);
        QCOMPARE(t.nav().dialogs().isEmpty(), closes);
        if (!closes) {
            // Kept for a corrected second try.
            QCOMPARE(page->userNameField()->text(), QString("DEMO2"));
            QCOMPARE(page->pinField()->text(), QString("1234"));
        }
        // A transfer refreshes the sent list and the address ending in the user id, in that order.
        // The received list is not asked for.
        const QStringList expected =
            refreshes ? QStringList({"GET senderTransferList?user_id=42", "GET 42"})
                      : QStringList();
        QCOMPARE(pendingUrls(t), expected);
    }

    void listsKeepTheLastGoodAnswer() {
        TestApp t;
        startSignedIn(t);
        auto& vm = t.ctx().states.get<TransferViewModel>();
        // Counts the updates the lists announce, so the test can tell an ignored answer from one
        // that merely stored the same rows again.
        QSignalSpy changed(&vm, &TransferViewModel::changed);
        vm.transferListApi();
        vm.senderTransferListApi();
        QCOMPARE(pendingUrls(t), QStringList({"GET recieverTransferAmountList?user_id=42",
                                              "GET senderTransferList?user_id=42"}));
        // Answers go to the oldest pending call first, so the replies must follow the order of the
        // requests: received, then sent.
        t.api.replyText(kReceived);
        t.api.replyText(kSent);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(vm.receivedTransfers().size(), size_t(3));
        QCOMPARE(vm.sentTransfers().size(), size_t(2));

        // A refusal, a broken answer and a failed call each leave the lists as they were.
        for (int i = 0; i < 2; ++i) {
            vm.transferListApi();
            vm.senderTransferListApi();
        }
        // With four calls waiting, the refusal and the failure go to the received list, the list
        // of the wrong type and the bare text to the sent one. Each list thus meets two kinds of
        // bad answer.
        t.api.replyText(R"({"status":false,"transfers":[]})");
        t.api.replyText(R"({"status":true,"transfers":"none"})");
        t.api.fail(ApiFailure::other("down"));
        t.api.replyText(R"("text")");
        // Still 2: an answer that is not used emits no change at all.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(vm.receivedTransfers().size(), size_t(3));
        QCOMPARE(vm.sentTransfers().size(), size_t(2));
    }

    // Covers accepting, rejecting and withdrawing. The first two share an endpoint and differ in
    // the "action" number; the withdrawal has an endpoint of its own and sends no action.
    void settlingCalls() {
        TestApp t;
        startSignedIn(t);
        auto& vm = t.ctx().states.get<TransferViewModel>();
        vm.receiveAmountAction({"7", "9"}, TransferViewModel::kAccept, t.ctx());
        QCOMPARE(pendingUrls(t), QStringList({"POST recieve_reject_amount"}));
        QCOMPARE(t.api.pending().body.dump(),
                 R"({"user_id":"42","transfer_ids":["7","9"],"action":1})");
        // Whatever the status, the message is kept and shown, and the figures refreshed.
        t.api.replyText(
            R"({"status":false,"message":"None of the selected transfers is pending"})");
        QCOMPARE(vm.receiveMessage(), QString("None of the selected transfers is pending"));
        QCOMPARE(darkNotice(t), vm.receiveMessage());
        // Settling received points fetches the received list again, where the withdrawal at the
        // end of this test fetches the sent one.
        QCOMPARE(pendingUrls(t),
                 QStringList({"GET recieverTransferAmountList?user_id=42", "GET 42"}));
        t.api.calls.clear();

        // A message that is not text drops the whole answer.
        vm.receiveAmountAction({"8"}, TransferViewModel::kReject, t.ctx());
        QVERIFY(t.api.pending().body["action"] == Json(0));
        t.api.replyText(R"({"status":true,"message":null})");
        // The message of the earlier call is still there, since the null one replaced nothing; the
        // empty call list on the next line shows that no refresh followed either.
        QCOMPARE(vm.receiveMessage(), QString("None of the selected transfers is pending"));
        QVERIFY(t.api.calls.empty());

        // The sender's withdrawal shows its message in text form, whatever its type.
        vm.rejectTransferAmountBySender({"3"}, t.ctx());
        QCOMPARE(t.api.pending().url.section('/', -1), QString("cancelTransferBySender"));
        QCOMPARE(t.api.pending().body.dump(), R"({"user_id":"42","transfer_ids":["3"]})");
        t.api.replyText(R"({"status":true,"message":5})");
        QCOMPARE(darkNotice(t), QString("5"));
        QCOMPARE(pendingUrls(t), QStringList({"GET senderTransferList?user_id=42", "GET 42"}));
    }

    // A double-click must never move points twice: while a call is in flight, the same call
    // is ignored; once it is answered (even with a failure) the next tap sends again.
    void pointsCallsAreSentOnceWhileInFlight_data() {
        // The number is cast to TransferViewModel::PointsCall further down, so the four rows must
        // keep to the values of that enum. Receive and reject are separate kinds although they
        // share an endpoint.
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("transfer") << 0 << "transferAmount";
        QTest::newRow("receive") << 1 << "recieve_reject_amount";
        QTest::newRow("reject") << 2 << "recieve_reject_amount";
        QTest::newRow("sender reject") << 3 << "cancelTransferBySender";
    }
    void pointsCallsAreSentOnceWhileInFlight() {
        QFETCH(int, call);
        QFETCH(QString, endpoint);
        TestApp t;
        startSignedIn(t);
        auto& vm = t.ctx().states.get<TransferViewModel>();
        const auto send = [&](int which) {
            switch (which) {
                case 0:
                    vm.transferApi("DEMO2", "10", "1234", t.ctx());
                    break;
                case 1:
                    vm.receiveAmountAction({"7"}, TransferViewModel::kAccept, t.ctx());
                    break;
                case 2:
                    vm.receiveAmountAction({"7"}, TransferViewModel::kReject, t.ctx());
                    break;
                default:
                    vm.rejectTransferAmountBySender({"3"}, t.ctx());
            }
        };
        // Sent twice with no answer in between; only the first may reach the network.
        send(call);
        send(call);
        QCOMPARE(pendingUrls(t), QStringList({"POST " + endpoint}));
        QVERIFY(vm.isInFlight(static_cast<TransferViewModel::PointsCall>(call)));
        // Another kind of call is not held up by this one.
        const int other = call == 0 ? 3 : 0;
        send(other);
        QCOMPARE(t.api.calls.size(), size_t(2));

        // Fails the older of the two waiting calls, which is the one under test.
        t.api.fail(ApiFailure::timeout());
        QVERIFY(!vm.isInFlight(static_cast<TransferViewModel::PointsCall>(call)));
        // Drops the other kind's call, which is still unanswered, so that the list below shows
        // only the repeated one.
        t.api.calls.clear();
        send(call);
        QCOMPARE(pendingUrls(t), QStringList({"POST " + endpoint}));
    }

    // The same rule checked through the dialog: a tap, a double-click and another tap, all before
    // an answer, make one request.
    void doubleClickOnTransferSendsOnce() {
        TestApp t;
        startSignedIn(t);
        PointTransferPage* page = openTransferDialog(t);
        QTest::keyClicks(page->userNameField(), "demo2");
        QTest::keyClicks(page->amountField(), "10");
        QTest::keyClicks(page->pinField(), "1234");
        tap(page->transferButton());
        QTest::mouseDClick(page->transferButton(), Qt::LeftButton, {},
                           page->transferButton()->rect().center());
        tap(page->transferButton());
        QCOMPARE(pendingUrls(t), QStringList({"POST transferAmount"}));
    }

    // The application is started without storing a session, so there is no user id to send. One
    // list request and one points call are tried, and neither reaches the network.
    void withoutASessionNothingIsSent() {
        TestApp t;
        t.start();
        t.api.calls.clear();
        auto& vm = t.ctx().states.get<TransferViewModel>();
        vm.transferListApi();
        vm.rejectTransferAmountBySender({"3"}, t.ctx());
        QVERIFY(t.api.calls.empty());
    }

    void selectionRules_data() {
        // Steps on a column of three rows: "t<id>" taps a row, "all"/"none" set the box,
        // "clear" is an action sent.
        QTest::addColumn<QStringList>("steps");
        // The order counts: ids picked by taps stay in the order of the taps.
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("all");
        QTest::newRow("two of three")
            << QStringList({"t1", "t2"}) << QStringList({"1", "2"}) << false;
        // The third tap makes the selection as long as the column, and that alone ticks the box.
        QTest::newRow("all three by taps")
            << QStringList({"t3", "t1", "t2"}) << QStringList({"3", "1", "2"}) << true;
        // After the third tap the box is ticked; taking 2 out again leaves 1 and 3 and unticks it.
        QTest::newRow("tap again removes")
            << QStringList({"t1", "t2", "t3", "t2"}) << QStringList({"1", "3"}) << false;
        // Ticking the box replaces what was tapped before, so the 2 chosen first moves to its
        // place in the list.
        QTest::newRow("box ticks all in list order")
            << QStringList({"t2", "all"}) << QStringList({"1", "2", "3"}) << true;
        QTest::newRow("box unticked empties")
            << QStringList({"all", "none"}) << QStringList() << false;
        QTest::newRow("untapping one of all unticks")
            << QStringList({"all", "t2"}) << QStringList({"1", "3"}) << false;
        // The one case where the box and the selection disagree: clear() empties the ids and
        // leaves the tick alone.
        QTest::newRow("sent action keeps the box")
            << QStringList({"all", "clear"}) << QStringList() << true;
    }
    void selectionRules() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, selected);
        QFETCH(bool, all);
        const QStringList rows{"1", "2", "3"};
        TransferSelection s;
        for (const QString& step : steps) {
            // "t2" becomes the id "2". The row count is passed along because the selection does
            // not hold the rows and could not otherwise tell when it is complete.
            if (step.startsWith('t'))
                s.toggle(step.mid(1), rows.size());
            else if (step == "clear")
                s.clear();
            else
                s.setAll(step == "all", rows);
        }
        QCOMPARE(s.ids(), selected);
        QCOMPARE(s.all(), all);
    }

    void historyPageShowsBothLists() {
        TestApp t;
        startSignedIn(t);
        PointTransferHistoryPage* page = openHistory(t);
        // After the first frame: the balance, then both lists.
        QCOMPARE(pendingUrls(t), QStringList({"GET 42", "GET recieverTransferAmountList?user_id=42",
                                              "GET senderTransferList?user_id=42"}));
        QVERIFY(page->receivedRows().empty());
        QVERIFY(page->sentRows().empty());
        QVERIFY(!page->messageLabel());

        // A refused first answer leaves the column empty.
        t.api.replyTo("recieverTransferAmountList", Json::parse(R"({"status":false})"));
        // replyTo() picks the waiting call by name, so the two lists can be answered in either
        // order.
        t.api.replyTo("senderTransferList", Json::parse(kSent));
        QVERIFY(page->receivedRows().empty());
        QCOMPARE(page->sentRows().size(), size_t(2));
        // Sent rows show the receiver's name and received rows the sender's. The amount appears
        // exactly as the server wrote it, and status 0 reads "Pending", 2 "Reject".
        QCOMPARE(page->sentRows()[0]->cellTexts(), QStringList({"DEMO2", "100.00", "Pending"}));
        QCOMPARE(page->sentRows()[1]->cellTexts(), QStringList({"DEMO2", "40.00", "Reject"}));

        // The request is made on the shared view model, not on the page, and the open page still
        // fills its column from the answer.
        t.ctx().states.get<TransferViewModel>().transferListApi();
        t.api.replyTo("recieverTransferAmountList", Json::parse(kReceived));
        QCOMPARE(ids(page->receivedRows()), QStringList({"7", "8", "9"}));
        QCOMPARE(page->receivedRows()[0]->cellTexts(), QStringList({"DEMO2", "250.00", "Pending"}));
        QCOMPARE(page->receivedRows()[1]->cellTexts(), QStringList({"DEMO3", "75.50", "Reject"}));
    }

    // A hostile list: more rows than the bound, a name of a megabyte and an amount that a
    // right-to-left override would make read as another. The page shows the first rows, each
    // text bounded and without the override.
    void historyPageBoundsWhatTheServerSends() {
        TestApp t;
        startSignedIn(t);
        PointTransferHistoryPage* page = openHistory(t);
        Json list = Json::parse(R"({"status":true,"transfers":[]})");
        Json& rows = list["transfers"];
        // The count has to stay above json::kMaxListRows, or the size check below would prove
        // nothing.
        for (int i = 0; i < 5000; ++i) {
            Json row = Json::parse(kReceivedRow);
            row["transfer_id"] = i;
            if (i == 0) {
                row["sender_username"] = std::string(1'000'000, 'W');
                row["amount"] = "\u202e00.01";
            }
            rows.push_back(std::move(row));
        }
        t.api.replyTo("recieverTransferAmountList", list);
        t.api.replyTo("senderTransferList", Json::parse(kSent));
        QCOMPARE(page->receivedRows().size(), json::kMaxListRows);
        // Together with the size check this shows that the list is cut at its end: the row with id
        // 0 is still the first.
        QCOMPARE(ids(page->receivedRows()).front(), QString("0"));
        QStringList shown;
        for (const TextWidget* cell : page->receivedRows().front()->findChildren<TextWidget*>())
            shown << cell->text();
        QCOMPARE(shown.size(), 3);
        // A text that was cut is one character longer than the bound itself.
        QCOMPARE(shown[0].size(), kMaxShownChars + 1);
        // Only the override is taken out; the digits after it stay in the order they were sent.
        QCOMPARE(shown[1], QString("00.01"));
    }

    void historyPageSelectsAndActs() {
        TestApp t;
        startSignedIn(t);
        PointTransferHistoryPage* page = openHistory(t);
        t.api.replyTo("recieverTransferAmountList", Json::parse(kReceived));
        t.api.replyTo("senderTransferList", Json::parse(kSent));
        // Removes the balance request left from opening the page, so that the empty list below
        // speaks for the buttons alone.
        t.api.calls.clear();

        // Nothing selected: the buttons send nothing.
        for (BoxButton* b :
             {page->receiveButton(), page->rejectButton(), page->senderRejectButton()})
            tap(b);
        QVERIFY(t.api.calls.empty());

        // The third row is tapped before the first on purpose: the rows report 7, 9, while the
        // request further down lists 9, 7, 8 as tapped.
        tap(page->receivedRows()[2]);
        tap(page->receivedRows()[0]);
        QCOMPARE(selectedIds(page->receivedRows()), QStringList({"7", "9"}));
        QVERIFY(!page->receivedAllBox()->isChecked());
        tap(page->receivedRows()[1]);
        QVERIFY(page->receivedAllBox()->isChecked());
        tap(page->receiveButton());
        QCOMPARE(t.api.pending().body.dump(),
                 R"({"user_id":"42","transfer_ids":["9","7","8"],"action":1})");
        // Emptied at once; the box keeps its tick.
        QVERIFY(page->receivedSelection().isEmpty());
        QVERIFY(selectedIds(page->receivedRows()).isEmpty());
        QVERIFY(page->receivedAllBox()->isChecked());

        // The answer's message shows as a notice and again under the columns.
        t.api.replyText(R"({"status":true,"message":"Points received successfully"})");
        settle();
        QCOMPARE(darkNotice(t), QString("Points received successfully"));
        QVERIFY(page->messageLabel());
        QCOMPARE(page->messageLabel()->text(), QString("Points received successfully"));
        // Clears the refresh calls that the answer set off. The rows on the page stay as they are,
        // so they can be tapped again below.
        t.api.calls.clear();

        // "Select All" under "Transferable", then "Sender Reject".
        tap(page->sentAllBox());
        // Both rows are taken, the rejected one included, and in list order because the box was
        // used.
        QCOMPARE(selectedIds(page->sentRows()), QStringList({"3", "4"}));
        tap(page->senderRejectButton());
        QCOMPARE(t.api.pending().body.dump(), R"({"user_id":"42","transfer_ids":["3","4"]})");
        QVERIFY(page->sentSelection().isEmpty());
        QVERIFY(page->sentAllBox()->isChecked());
        t.api.calls.clear();

        // "Reject" sends action 0 for the received selection.
        tap(page->receivedRows()[1]);
        tap(page->rejectButton());
        QCOMPARE(t.api.pending().body.dump(),
                 R"({"user_id":"42","transfer_ids":["8"],"action":0})");
    }

    void menuOpensTheRealPages() {
        TestApp t;
        startSignedIn(t);
        t.nav().pushNamedAndRemoveUntil("/dashboard");
        settle();
        t.timers.advance(0);
        auto* dashboard = qobject_cast<DashboardScreen*>(t.nav().topPage());
        QVERIFY(dashboard);
        dashboard->openMenu()->tap("Point Transfer");
        settle();
        // value(0) gives null when no dialog is open, so the check fails cleanly instead of
        // reading past the end of the list.
        QVERIFY(qobject_cast<PointTransferPage*>(t.nav().dialogs().value(0)));
        // Not closed by a tap outside it.
        QTest::mouseClick(t.nav().dialogs().last()->parentWidget(), Qt::LeftButton, {},
                          QPoint(2, 2));
        QCOMPARE(t.nav().dialogs().size(), 1);
        // The close button is the way out that is left, since the tap outside did nothing.
        tap(qobject_cast<PointTransferPage*>(t.nav().dialogs().value(0))->closeButton());
        settle();
        QVERIFY(t.nav().dialogs().isEmpty());

        dashboard->openMenu()->tap("Point History");
        settle();
        QVERIFY(qobject_cast<PointTransferHistoryPage*>(t.nav().topPage()));
        // The ordinary back action leaves it.
        t.nav().requestBack();
        settle();
        // Compares pointers: going back must reveal the same dashboard, not a newly built one.
        QCOMPARE(t.nav().topPage(), dashboard);
    }
};

// Supplies main() with an application object for the widgets. The include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestTransfer)
#include "test_transfer.moc"
