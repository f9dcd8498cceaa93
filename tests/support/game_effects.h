#pragma once

#include "support/test_app.h"

#include "ui/notice_box.h"

#include <QChildEvent>
#include <QStringList>

namespace kavra::test {

// Collects what a game table makes happen, in the order it happens: notices that appear,
// sounds played, texts spoken, REST calls sent (answered by the test or not), and whatever the
// game's own recorder adds with record() (wheel commands, message texts). Notices and recorded
// lines are seen as they happen; sounds, speech and calls are picked up before each of them and
// at every collect().
// No Q_OBJECT: an event filter needs no meta-object, and test headers are not run through moc.
class GameEffects : public QObject {
public:
    // Plays of the players named in `shortPlayers` are listed by the player's name alone (a
    // tick sound every second would otherwise drown the transcript in file names).
    explicit GameEffects(TestApp& t, QStringList shortPlayers = {})
        : t_(t), shortPlayers_(std::move(shortPlayers)) {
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
            const QString player = l.section(QStringLiteral(": "), 0, 0);
            const QString what = l.mid(l.indexOf(QStringLiteral(": ")) + 2);
            if (what.startsWith(QStringLiteral("speak ")))
                lines_ << what;
            else if (what.startsWith(QStringLiteral("play ")))
                // keeps the player: "effects: play sounds/coin_splash.mp3"
                lines_ << (shortPlayers_.contains(player) ? player : l);
        }
        for (; apiSeen_ < t_.api.total; ++apiSeen_) {
            // New calls are the last ones pending (unless the test answered them already).
            const int back = t_.api.total - apiSeen_;
            if (back > static_cast<int>(t_.api.calls.size())) continue;
            const auto& call = t_.api.calls[t_.api.calls.size() - static_cast<size_t>(back)];
            lines_ << call.method + " " + call.url.section(QStringLiteral("/api/"), 1);
        }
    }

    // A line of the game's own, after what happened before it.
    void record(const QString& line) {
        collect();
        lines_ << line;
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
    TestApp& t_;
    QStringList shortPlayers_;
    QStringList lines_;
    qsizetype audioSeen_ = 0;
    int apiSeen_ = 0;
};

// A timer tick on a game's live channel, as the server pushes it every second.
inline void pushTimerTick(TestApp& t, const QString& event, int seconds, int status) {
    t.live.last()->pushText(event, QStringLiteral(R"({"timerBetTime":%1,"timerStatus":%2})")
                                       .arg(seconds)
                                       .arg(status)
                                       .toStdString());
}

}  // namespace kavra::test
