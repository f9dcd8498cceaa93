// The wallet value and the profile record: exact two-decimal display of integer and real
// balances, whole-point arithmetic and comparison, and the record's JSON round trip.
#include "app/session/profile_model.h"
#include "app/session/wallet.h"

#include <QTest>

using namespace kavra;

class TestSessionWallet : public QObject {
    Q_OBJECT
private slots:
    // The amounts are given as JSON text so that the parser decides their kind: 1250 arrives as an
    // integer, 5000.0 as a real.
    void display_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "1250"
                                 << "1250.00";
        QTest::newRow("half") << "99.5"
                              << "99.50";
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("negative") << "-5"
                                  << "-5.00";
        QTest::newRow("negative real") << "-0.25"
                                       << "-0.25";
        // Halves at the third decimal go up: 0.005 shows as 0.01, and 12.345 below as 12.35.
        QTest::newRow("rounds half up") << "0.005"
                                        << "0.01";
        QTest::newRow("binary rounding kept out") << "0.1"
                                                  << "0.10";
        QTest::newRow("three decimals") << "12.345"
                                        << "12.35";
        // A value that rounds to zero loses its sign, so the player never sees -0.00 for it.
        QTest::newRow("tiny negative shows zero") << "-0.001"
                                                  << "0.00";
        QTest::newRow("large integer") << "900000000000000"
                                       << "900000000000000.00";
        QTest::newRow("real written as integer") << "5000.0"
                                                 << "5000.00";
    }
    void display() {
        QFETCH(QString, json);
        QFETCH(QString, text);
        const auto wallet = Wallet::fromJson(Json::parse(json.toStdString()));
        // Leaves the test when no wallet came back, so the next line does not dereference an empty
        // result.
        QVERIFY(wallet);
        QCOMPARE(wallet->text(), text);
    }

    // A wrong type and a number out of range are refused alike: no wallet comes back, rather than
    // one holding zero or a clipped amount.
    void notANumber_data() {
        QTest::addColumn<QString>("json");
        // A number in quotes is not converted.
        QTest::newRow("text") << R"("1250")";
        QTest::newRow("null") << "null";
        QTest::newRow("boolean") << "true";
        QTest::newRow("object") << R"({"v":1})";
        QTest::newRow("too large real") << "1e300";
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one; a plain
        // cast would turn it into -1.
        QTest::newRow("too large integer") << "18446744073709551615";
        // One above the lowest signed 64-bit value, so it parses as an integer and is still
        // refused: the wallet's range is narrower than the type's.
        QTest::newRow("too small integer") << "-9223372036854775807";
    }
    void notANumber() {
        QFETCH(QString, json);
        QVERIFY(!Wallet::fromJson(Json::parse(json.toStdString())));
    }

    // A wallet may go below zero: 5 - 10 gives -5, and adding 15 brings it to 10.
    void wholePointArithmeticAndComparison() {
        Wallet w = Wallet::fromPoints(5);
        w -= 10;
        QCOMPARE(w.text(), QString("-5.00"));
        w += 15;
        QCOMPARE(w, Wallet::fromPoints(10));

        const Wallet half = *Wallet::fromJson(Json(99.5));
        // Comparison with whole points must not drop the fraction. Cut to 99, the wallet would
        // equal 99 and no longer be above it.
        QVERIFY(half < 100);
        QVERIFY(half > 99);
        QVERIFY(!(half == 99));
        QVERIFY(*Wallet::fromJson(Json(100)) == 100);
        QVERIFY(*Wallet::fromJson(Json(100.0)) >= 100);
        // Cutting towards zero would make -0.5 equal to 0, and the first check would fail.
        const Wallet below = *Wallet::fromJson(Json(-0.5));
        QVERIFY(below < 0);
        QVERIFY(below > -1);

        // Past the representable range it saturates rather than wrapping round.
        Wallet big = *Wallet::fromJson(Json(900000000000000));
        // The true sum is 1800000000000000. The check asks just that the result stays above the
        // first amount, which a sum wrapped to a negative number would not.
        big += 900000000000000;
        QVERIFY(big > 900000000000000);
    }

    void toJsonKeepsTheKind() {
        QVERIFY(Wallet::fromPoints(1250).toJson() == Json(1250));
        // Json compares 1250 and 1250.0 as equal, so the line above cannot tell them apart and the
        // kind needs its own check.
        QVERIFY(Wallet::fromPoints(1250).toJson().is_number_integer());
        QVERIFY(Wallet::fromJson(Json(99.5))->toJson() == Json(99.5));
    }

    void profileRoundTrip() {
        // The server's answer writes itself back unchanged, key order included.
        const std::string body =
            R"({"success":true,"message":"Profile","data":{"id":1,"username":"DEMO1","name":"Demo One",)"
            R"("mobile":"5550001","email":"demo1@example.test","email_verified_at":null,"parent_id":0,)"
            R"("role_id":3,"revenue":"0","status":1,"created_at":"2024-01-01","updated_at":"2024-01-02",)"
            R"("wallet":5000.25}})";
        const auto model = ProfileModel::fromJson(Json::parse(body));
        QVERIFY(model);
        // Comparing the dumped text rather than the Json values makes key order count, along with
        // the null email_verified_at and the revenue kept as text.
        QCOMPARE(model->toJson().dump(), body);
        QVERIFY(model->isSuccess());
        QCOMPARE(model->status(), std::optional<double>(1.0));
    }

    void absentMembers() {
        // Absent members come back as null; an absent data object is left out.
        auto model = ProfileModel::fromJson(Json::parse(R"({"data":{"wallet":7,"extra":1}})"));
        QVERIFY(model);
        Json out = model->toJson();
        QVERIFY(out["success"].is_null());
        QVERIFY(out["message"].is_null());
        // The 13 are the data members of the full answer in profileRoundTrip, from id to wallet.
        // They are written even when just the wallet was given, while the unknown member is
        // dropped.
        QCOMPARE(out["data"].size(), size_t(13));
        QCOMPARE(out["data"].begin().key(), std::string("id"));
        QVERIFY(out["data"]["wallet"] == Json(7));
        QVERIFY(!out["data"].contains("extra"));
        // A missing success counts as no success, and a missing status gives an empty optional
        // instead of 0.
        QVERIFY(!model->isSuccess());
        QVERIFY(!model->status());

        model =
            ProfileModel::fromJson(Json::parse(R"({"success":false,"message":"User not found"})"));
        QCOMPARE(model->toJson().dump(),
                 std::string(R"({"success":false,"message":"User not found"})"));
        // A data member that is no object is no profile data.
        model = ProfileModel::fromJson(Json::parse(R"({"success":true,"data":"oops"})"));
        QVERIFY(!model->data);
        // An array at the top gives no model at all, unlike the broken data member above, which
        // still gives a model without data.
        QVERIFY(!ProfileModel::fromJson(Json::parse("[1,2]")));
    }

    // Values that many languages treat as true are not enough. The failing text is printed, since
    // the loop would otherwise not show which one it was.
    void successMustBeTheBooleanTrue() {
        for (const char* text :
             {R"({"success":"true"})", R"({"success":1})", R"({"success":null})"})
            QVERIFY2(!ProfileModel::fromJson(Json::parse(text))->isSuccess(), text);
    }
};

// Nothing here needs a window, so a core application object is enough.
QTEST_GUILESS_MAIN(TestSessionWallet)
#include "test_session_wallet.moc"
