/*
 * Checks the text forms of ApiResponse and Status and the fields that each ApiResponse factory
 * sets. Each table test pairs a _data slot, which builds the rows, with the slot that Qt Test then
 * runs once per row. The response rows hold text already produced by toString(), so responses of
 * different payload types can share the same two string columns.
 */
#include "app/net/api_response.h"

#include <QtTest>
#include <vector>

using kavra::ApiResponse;
using kavra::Json;
using kavra::Status;

namespace {

// A model that writes itself back as JSON, as the feature models do.
struct SampleModel {
    int id = 0;
    Json toJson() const { return Json{{"id", id}, {"name", "n"}}; }
};

}  // namespace

class TestApiResponse : public QObject {
    Q_OBJECT

private slots:
    void statusTextForms_data();
    void statusTextForms();
    void textForms_data();
    void textForms();
    void factoriesSetTheirFields();
};

void TestApiResponse::statusTextForms_data() {
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("loading") << Status::LOADING << "Status.LOADING";
    QTest::newRow("completed") << Status::COMPLETED << "Status.COMPLETED";
    QTest::newRow("error") << Status::ERROR << "Status.ERROR";
}

void TestApiResponse::statusTextForms() {
    QFETCH(Status, status);
    QFETCH(QString, text);
    QCOMPARE(kavra::toString(status), text);
}

void TestApiResponse::textForms_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // A loading response has neither message nor data, and both absent values print as the word
    // null.
    QTest::newRow("loading") << ApiResponse<QString>::loading().toString()
                             << "Status : Status.LOADING \n Message : null \n Data : null";
    QTest::newRow("error") << ApiResponse<Json>::error("Invalid Request").toString()
                           << "Status : Status.ERROR \n Message : Invalid Request \n Data : null";
    // The message here is present but empty, so nothing stands between its two spaces, whereas an
    // absent one would print null.
    QTest::newRow("empty message is not absent")
        << ApiResponse<int>::error({}).toString()
        << "Status : Status.ERROR \n Message :  \n Data : null";
    QTest::newRow("text data") << ApiResponse<QString>::completed("done").toString()
                               << "Status : Status.COMPLETED \n Message : null \n Data : done";
    QTest::newRow("JSON data keeps order")
        << ApiResponse<Json>::completed(Json::parse(R"({"b":1,"a":"x"})")).toString()
        << "Status : Status.COMPLETED \n Message : null \n Data : {\"b\":1,\"a\":\"x\"}";
    QTest::newRow("model data") << ApiResponse<SampleModel>::completed({7}).toString()
                                << "Status : Status.COMPLETED \n Message : null \n Data : "
                                   "{\"id\":7,\"name\":\"n\"}";
    // Each element is written as compact JSON, but the list joins them with a comma and a space,
    // so the whole differs from the compact dump of one JSON array.
    QTest::newRow("list data")
        << ApiResponse<std::vector<SampleModel>>::completed({{1}, {2}}).toString()
        << "Status : Status.COMPLETED \n Message : null \n Data : "
           "[{\"id\":1,\"name\":\"n\"}, {\"id\":2,\"name\":\"n\"}]";
    QTest::newRow("boolean data") << ApiResponse<bool>::completed(false).toString()
                                  << "Status : Status.COMPLETED \n Message : null \n Data : false";
}

void TestApiResponse::textForms() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestApiResponse::factoriesSetTheirFields() {
    const auto loading = ApiResponse<int>::loading();
    QVERIFY(loading.status == Status::LOADING);
    QVERIFY(!loading.data && !loading.message);

    // Zero is a real payload: the comparison with an engaged optional fails if completed() treats
    // 0 as no data.
    const auto done = ApiResponse<int>::completed(0);
    QVERIFY(done.status == Status::COMPLETED);
    QCOMPARE(done.data, std::optional<int>(0));
    QVERIFY(!done.message);

    const auto failed = ApiResponse<int>::error("x");
    QVERIFY(failed.status == Status::ERROR);
    QVERIFY(!failed.data);
    QCOMPARE(failed.message, std::optional<QString>("x"));

    // A default-constructed response counts as loading, so a holder can start with one before any
    // request has been made.
    QVERIFY(ApiResponse<int>().status == Status::LOADING);
}

QTEST_APPLESS_MAIN(TestApiResponse)
#include "tst_api_response.moc"
