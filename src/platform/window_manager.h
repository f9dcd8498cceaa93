#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kavra {

struct WindowOptions {
    bool titleBarHidden = true;  // no caption, no window buttons
    bool fullScreen = true;
    QColor background = QColor(0, 0, 0, 255);
    bool skipTaskbar = false;
};

// The desktop window as the application sees it. Each call reports whether it worked, so that
// start-up can carry on past a failing one instead of leaving the player without a window.
class WindowManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool ensureInitialized() = 0;
    virtual bool applyOptions(const WindowOptions& options) = 0;
    virtual bool setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;
    virtual bool show() = 0;
    virtual bool focus() = 0;

signals:
    void leftFullScreen();
    void enteredFullScreen();
    void minimized();
    void restored();
};

// Drives a top-level QWidget and turns its window-state changes into the four events.
class QtWindowManager final : public WindowManager {
    Q_OBJECT
public:
    explicit QtWindowManager(QWidget* window, QObject* parent = nullptr);

    bool ensureInitialized() override;
    bool applyOptions(const WindowOptions& options) override;
    bool setFullScreen(bool on) override;
    bool isFullScreen() const override;
    bool show() override;
    bool focus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace kavra
