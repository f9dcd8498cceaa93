#pragma once

#include "support/test_app.h"

#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"
#include "ui/notice_box.h"

#include <QChildEvent>
#include <QStringList>

namespace kavra::test {

// Collects what a Timer 36 controller makes happen, in the order it happens: notices that
// appear, sounds played, texts spoken, REST calls sent (answered by the test or not) and wheel
// commands. Notices and wheel commands are seen as they happen; sounds, speech and calls are
// picked up before each of them and at every collect().
// No Q_OBJECT: an event filter needs no meta-object, and test headers are not run through moc.
class Timer36Effects final : public QObject {
public:
    Timer36Effects(TestApp& t, Timer36Controller& c) : t_(t) {
        QObject::connect(&c, &Timer36Controller::wheelStartRequested, this,
                         [this] { record(QStringLiteral("wheel start")); });
        QObject::connect(&c, &Timer36Controller::ballWheelStartRequested, this,
                         [this] { record(QStringLiteral("ball wheel start")); });
        QObject::connect(&c, &Timer36Controller::wheelStopRequested, this,
                         [this](int p) { record(QStringLiteral("wheel stop %1").arg(p)); });
        QObject::connect(&c, &Timer36Controller::ballWheelStopRequested, this,
                         [this](int p) { record(QStringLiteral("ball wheel stop %1").arg(p)); });
        t.app->root()->stack().noticeLayer()->installEventFilter(this);
        take();
    }

    // Everything that happened since the last call.
    QStringList take() {
        collect();
        QStringList out = lines_;
        lines_.clear();
        return out;
    }

    // Picks up sounds, speech and calls so far (call it before answering a pending REST call:
    // an answered call leaves the fake's queue).
    void collect() {
        const QStringList& log = t_.audio.log;
        for (; audioSeen_ < log.size(); ++audioSeen_) {
            const QString& l = log[audioSeen_];
            const QString what = l.mid(l.indexOf(QStringLiteral(": ")) + 2);
            if (what.startsWith(QStringLiteral("speak ")))
                lines_ << what;
            else if (what.startsWith(QStringLiteral("play ")))
                lines_ << l;  // keeps the player: "effects: play sounds/coin_splash.mp3"
        }
        for (; apiSeen_ < t_.api.total; ++apiSeen_) {
            // New calls are the last ones pending (unless the test answered them already).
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

// A started application with a stored user id "7" and a balance of 5000.
inline void signIn(TestApp& t, qint64 wallet = 5000) {
    t.start();
    t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
    t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(wallet));
}

inline Wallet points(qint64 p) {
    return Wallet::fromPoints(p);
}

}  // namespace kavra::test
