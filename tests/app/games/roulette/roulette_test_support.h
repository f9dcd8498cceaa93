#pragma once

#include "support/test_app.h"

#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"
#include "ui/notice_box.h"

#include <QChildEvent>
#include <QStringList>

namespace kavra::test {

// Collects what the roulette makes happen, in order: notices, sounds (the tick as "tick"),
// speech, REST calls, wheel commands and message-bar texts. Sounds, speech and calls are picked
// up before each other effect and at every collect().
class RouletteEffects final : public QObject {
public:
    RouletteEffects(TestApp& t, RouletteWheelController& c) : t_(t) {
        QObject::connect(&c, &RouletteWheelController::wheelsStartRequested, this,
                         [this] { record(QStringLiteral("wheel start")); });
        QObject::connect(&c, &RouletteWheelController::wheelsStopRequested, this,
                         [this](int p) { record(QStringLiteral("wheel stop %1").arg(p)); });
        QObject::connect(&c, &RouletteWheelController::messageBar, this,
                         [this](const QString& m, int ms) {
                             record(QStringLiteral("bar %1 %2").arg(ms).arg(m));
                         });
        t.app->root()->stack().noticeLayer()->installEventFilter(this);
        take();
    }

    QStringList take() {
        collect();
        QStringList out = lines_;
        lines_.clear();
        return out;
    }

    void collect() {
        const QStringList& log = t_.audio.log;
        for (; audioSeen_ < log.size(); ++audioSeen_) {
            const QString& l = log[audioSeen_];
            const QString what = l.mid(l.indexOf(QStringLiteral(": ")) + 2);
            if (what.startsWith(QStringLiteral("speak ")))
                lines_ << what;
            else if (l.startsWith(QStringLiteral("tick: play")))
                lines_ << QStringLiteral("tick");
            else if (what.startsWith(QStringLiteral("play ")))
                lines_ << l;
        }
        for (; apiSeen_ < t_.api.total; ++apiSeen_) {
            const int back = t_.api.total - apiSeen_;
            if (back > static_cast<int>(t_.api.calls.size())) continue;
            const auto& call = t_.api.calls[t_.api.calls.size() - static_cast<size_t>(back)];
            lines_ << call.method + " " + call.url.section(QStringLiteral("/api/"), 1);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (auto* image = qobject_cast<ImageNoticeBox*>(child))
                record("image " + image->asset());
            else if (auto* text = qobject_cast<TextNoticeBox*>(child))
                record("text " + text->text());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void record(const QString& line) {
        collect();
        lines_ << line;
    }

    TestApp& t_;
    QStringList lines_;
    qsizetype audioSeen_ = 0;
    int apiSeen_ = 0;
};

// A started application with the roulette registered, a stored user id "7" and a balance.
inline void startRoulette(TestApp& t, qint64 wallet = 5000) {
    t.start();
    // The roulette's feature file registers them at start; a test binary that did not link it
    // registers them here.
    if (!t.ctx().states.isRegistered<RouletteWheelController>())
        registerRouletteStates(t.ctx().states, t.ctx());
    t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
    t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(wallet));
}

inline void pushTick(TestApp& t, int seconds, int status) {
    t.live.last()->pushText(QStringLiteral("zor_zevar36"),
                            QStringLiteral(R"({"timerBetTime":%1,"timerStatus":%2})")
                                .arg(seconds)
                                .arg(status)
                                .toStdString());
}

inline const Json kProfileAnswer =
    Json::parse(R"({"success":true,"data":{"username":"DEMO1","status":1,"wallet":4990}})");

}  // namespace kavra::test
