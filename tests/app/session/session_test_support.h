#pragma once

#include "support/test_app.h"
#include "ui/notice_box.h"

#include <QCoreApplication>
#include <QEvent>

namespace kavra::test {

// The text notice of a kind on screen, or an empty text.
inline QString noticeText(TestApp& t, Notices::Kind kind = Notices::Kind::Text) {
    auto* box = qobject_cast<TextNoticeBox*>(t.ctx().notices.current(kind));
    return box ? box->text() : QString();
}

// Whether the fake speech engines were asked to speak `text`.
inline bool spoke(const TestApp& t, const QString& text) {
    for (const QString& line : t.audio.log)
        if (line.startsWith(QLatin1String("tts#")) &&
            line.endsWith(QStringLiteral(": speak ") + text))
            return true;
    return false;
}

// Lets removed pages and dialogs go (they are deleted later on the event loop).
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The newest live connection that listens for the device check's answer.
inline FakeLiveConnection* deviceCheck(TestApp& t) {
    for (auto it = t.live.made.rbegin(); it != t.live.made.rend(); ++it)
        if (*it && (*it)->handlers.contains(QStringLiteral("getDeviceId"))) return it->data();
    return nullptr;
}

// A stored session for user 42 on device "dev-A".
inline void storeSession(TestApp& t, const QString& user = QStringLiteral("42"),
                         const QString& device = QStringLiteral("dev-A")) {
    t.prefs.values.insert(QStringLiteral("token"), user);
    t.prefs.values.insert(QStringLiteral("device"), device);
}

}  // namespace kavra::test
