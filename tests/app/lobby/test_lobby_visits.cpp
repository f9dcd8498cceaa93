// Every table and every page the lobby opens, visited again and again and left the way a
// player leaves it: the screen stack comes back to the one lobby each time, and nothing of a
// visit stays behind (the window holds as many objects after the fourth visit as after the
// first).
#include "support/lobby_visits.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kVisits = 4;

}  // namespace

class TestLobbyVisits : public QObject {
    Q_OBJECT
private slots:
    void everyVisitEndsOnTheOneLobby_data() {
        QTest::addColumn<int>("visit");
        for (size_t i = 0; i < lobbyVisits().size(); ++i)
            QTest::newRow(lobbyVisits()[i].name) << int(i);
    }
    void everyVisitEndsOnTheOneLobby() {
        QFETCH(int, visit);
        const LobbyVisit& v = lobbyVisits()[size_t(visit)];
        TestApp t(QSize(1280, 720));
        openLobby(t);
        qsizetype objectsAfterFirst = 0;
        for (int i = 1; i <= kVisits; ++i) {
            QVERIFY2(visitOnce(t, v), qPrintable(QStringLiteral("visit %1 ended on %2")
                                                     .arg(i)
                                                     .arg(t.nav().routeNames().join(", "))));
            // What a visit made is gone with it: pages, dialogs, their widgets and timers.
            const qsizetype objects = t.window->findChildren<QObject*>().size();
            if (i == 1) objectsAfterFirst = objects;
            QVERIFY2(objects <= objectsAfterFirst,
                     qPrintable(QStringLiteral("visit %1 left %2 objects, the first %3")
                                    .arg(i)
                                    .arg(objects)
                                    .arg(objectsAfterFirst)));
        }
    }
};

QTEST_MAIN(TestLobbyVisits)
#include "test_lobby_visits.moc"
