#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <deque>
#include <functional>

namespace kavra {

class Timers;
struct AppContext;

// The notice kinds. Each has one slot: showing a notice removes the one of the same kind
// that is on screen. Every notice starts a 2-second timer that is never cancelled, and each
// timer removes whatever notice of its kind is showing when it ends, so a notice that replaced
// another one 0.5 s into that one's life stays 1.5 s.
class Notices : public QObject {
    Q_OBJECT
public:
    // Caption: what the client would have spoken, on a machine where speech is off; it sits
    // in the lower part of the window so that it hides neither the other notices nor the
    // middle of a table.
    enum class Kind { Text = 0, Image = 1, DarkText = 2, Caption = 3 };
    static constexpr int kDurationMs = 2000;

    Notices(QWidget* layer, Timers& timers, QObject* parent = nullptr);

    void showText(const QString& message);
    void showImage(const QString& assetPath);
    void showDarkText(const QString& message);
    // Captions come one after another, each for its whole time (a refusal is not pushed off
    // by the next announcement). One that waits longer than kCaptionWaitMs for its turn is out
    // of date and goes unshown; a sentence already showing or waiting is not queued again.
    void showCaption(const QString& message);
    static constexpr int kCaptionWaitMs = 5000;
    static constexpr size_t kMaxWaitingCaptions = 16;  // a flood waits no further
    // Where the page on top wants its captions, off its board and its cards (in the notice
    // layer's frame); an empty rectangle leaves them at three quarters of the height.
    void setCaptionPlace(std::function<QRect()> place) { captionPlace_ = std::move(place); }

    // The notice of a kind that is on screen, or null.
    QWidget* current(Kind kind) const;
    bool isShowing(Kind kind) const { return showing_[index(kind)]; }

private:
    static constexpr size_t index(Kind k) { return static_cast<size_t>(k); }
    void place(QWidget* notice, Kind kind);
    void placeCaption(const QString& message);
    void removeCurrent(Kind kind);
    // The notice's words also reach assistive technology, through the window's live text.
    void announce(const QString& words);

    QPointer<QWidget> layer_;
    Timers& timers_;
    std::array<QPointer<QWidget>, 4> slots_;
    std::array<bool, 4> showing_{false, false, false, false};
    std::function<QRect()> captionPlace_;
    struct WaitingCaption {
        QString text;
        quint64 id;
    };
    std::deque<WaitingCaption> waitingCaptions_;
    quint64 nextCaptionId_ = 0;
};

// The notice helpers that screens call with their context.
struct Utils {
    static void show(const QString& message, AppContext& ctx);
    static void showImage(const QString& assetPath, AppContext& ctx);
};

// The darker text notice of the Zoz Erozid and transfer screens.
struct DarkUtils {
    static void show(const QString& message, AppContext& ctx);
};

}  // namespace kavra
