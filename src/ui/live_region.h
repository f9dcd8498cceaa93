#pragma once

#include <QString>
#include <QWidget>

namespace kavra {

// The window's live text for assistive technology: what the client says to the player (a
// notice, a spoken announcement, a refusal) is given to it, and a screen reader reads it out
// as it changes. It shows nothing on screen.
class LiveRegion final : public QWidget {
    Q_OBJECT
public:
    explicit LiveRegion(QWidget* parent = nullptr);

    // The live region of the window a widget lies in, or null.
    static LiveRegion* of(const QWidget* w);

    void announce(const QString& text);
    const QString& last() const { return last_; }
    // Every text announced, oldest first (the newest 32), for tests and diagnostics.
    const QStringList& history() const { return history_; }

signals:
    void announced(const QString& text);

private:
    QString last_;
    QStringList history_;
};

// A words-only name for a picture notice: "assets/timer_36/bet_accepted.png" reads
// "bet accepted".
QString pictureWords(const QString& assetPath);

}  // namespace kavra
