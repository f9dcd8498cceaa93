#pragma once

#include "support/test_app.h"

#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"
#include "ui/notice_box.h"

#include <QChildEvent>
#include <QStringList>

namespace kavra::test {

// What the ten-number wheel game makes happen, in order: message-line changes, sounds, speech,
// REST calls, notices and wheel commands. Sounds, speech and calls are picked up before each
// other effect and at every collect().
// No Q_OBJECT: an event filter needs no meta-object, and test headers are not run through moc.
class ZozEffects final : public QObject {
public:
    ZozEffects(TestApp& t, ZozErozidController& c) : t_(t), c_(c), message_(c.message()) {
        QObject::connect(&c, &ZozErozidController::wheelStartRequested, this,
                         [this] { record(QStringLiteral("wheel start")); });
        QObject::connect(&c, &ZozErozidController::wheelStopRequested, this,
                         [this](int i) { record(QStringLiteral("wheel stop %1").arg(i)); });
        QObject::connect(&c, &ZozErozidController::changed, this, [this] {
            if (c_.message() == message_) return;
            message_ = c_.message();
            record("message " + message_);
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
    ZozErozidController& c_;
    QString message_;
    QStringList lines_;
    qsizetype audioSeen_ = 0;
    int apiSeen_ = 0;
};

// A started application with the game's state objects, a stored user id "7" and a balance.
inline ZozErozidController& startZoz(TestApp& t, qint64 wallet = 5000) {
    t.start();
    registerZozErozidStates(t.ctx().states, t.ctx());
    t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
    t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(wallet));
    return t.ctx().states.get<ZozErozidController>();
}

// Connects the controller's channel as the server would.
inline void connectLive(TestApp& t, ZozErozidController& c) {
    c.connectToServer(t.ctx());
    t.live.last()->push(QStringLiteral("connect"));
}

inline void pushTick(TestApp& t, int seconds, int status) {
    t.live.last()->pushText(QStringLiteral("zor_zozerozid"),
                            QStringLiteral(R"({"timerBetTime":%1,"timerStatus":%2})")
                                .arg(seconds)
                                .arg(status)
                                .toStdString());
}

inline qint64 walletOf(TestApp& t) {
    return t.ctx().states.get<ProfileViewModel>().wallet().wholePoints();
}

inline const Json kProfileAnswer =
    Json::parse(R"({"success":true,"data":{"username":"DEMO1","status":1,"wallet":4990}})");

}  // namespace kavra::test
