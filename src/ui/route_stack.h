#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kavra {

class LiveRegion;

// A screen that wants to decide what a back request does (open an exit dialog instead of
// leaving, say) implements this. Returning true means the request was handled.
class BackHandler {
public:
    virtual ~BackHandler() = default;
    virtual bool onBackRequested() = 0;
};

enum class Barrier { Transparent, Dimmed };

struct DialogOptions {
    Barrier barrier = Barrier::Dimmed;
    bool dismissible = true;  // a tap outside the content closes the dialog
    // Where the content goes inside the window; centred when empty.
    std::function<QRect(QSize window, QSize content)> placement;
};

enum class Transition { None, PopUp };

// The window's content: one stack of pages and dialogs (a dialog lies above the page that
// opened it, and a page pushed from a dialog lies above the dialog), with the notice layer on
// top of everything. Entries are deleted when they leave the stack.
class RouteStack : public QWidget {
    Q_OBJECT
public:
    explicit RouteStack(QWidget* parent = nullptr);
    ~RouteStack() override;

    void pushPage(QWidget* page, const QString& name, Transition transition = Transition::None);
    // Closes the dialogs above the top page, then puts `page` in its place.
    void replaceTopPage(QWidget* page, const QString& name);
    // Removes every page and dialog, then shows `page` alone.
    void clearAndPush(QWidget* page, const QString& name);
    // Removes the topmost entry (a dialog or a page); the last page is never removed.
    bool popTop();
    // Closes one dialog wherever it lies in the stack.
    void closeDialog(QWidget* content);
    void openDialog(QWidget* content, const DialogOptions& options);
    // What a back key or system back does: the top dialog closes; the top page may intercept;
    // otherwise the top page is popped (never the last one).
    void requestBack();

    QStringList pageNames() const;
    QWidget* topPage() const;
    QList<QWidget*> dialogs() const;
    bool isOnStack(const QWidget* w) const;
    QWidget* noticeLayer() const { return noticeLayer_; }
    // The window's live text for screen readers (see LiveRegion).
    LiveRegion* liveRegion() const { return liveRegion_; }
    // The page or dialog that keys belong to: the topmost entry.
    QWidget* topEntry() const;

signals:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    // Tab and Shift+Tab stay inside the topmost page or dialog, in the focus chain's order.
    bool focusNextPrevChild(bool next) override;

private:
    struct Entry {
        QPointer<QWidget> widget;   // the page, or the dialog's barrier
        QPointer<QWidget> content;  // the dialog content (null for pages)
        QString name;
        bool isDialog = false;
        bool opaque = true;
        Transition transition = Transition::None;
        DialogOptions options;
        QPointer<QWidget> lastFocus;  // what had the focus when another entry came over it
    };
    class Barrier;
    friend class Barrier;

    void removeAt(size_t index, bool animate);
    void relayout();
    void restack();
    // Gives the focus to the topmost entry, once the event loop has settled the stack: back
    // where it was in that entry, else its initial control, else its first control.
    void settleFocus();
    void noteFocus(QWidget* now);
    void placeDialog(Entry& e);
    void runPopUp(QWidget* page, bool opening, std::function<void()> done);

    std::vector<Entry> entries_;
    QWidget* noticeLayer_ = nullptr;
    LiveRegion* liveRegion_ = nullptr;
    bool settlePending_ = false;
    QPointer<QWidget> settledOn_;  // the entry the focus was last settled in
};

}  // namespace kavra
