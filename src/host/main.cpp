// The program on this platform: Qt's application object, the main window, and the host core's
// start-up steps with the Qt engine.
#include "host/core/host_core.h"
#include "host/native_process.h"
#include "host/qt/qt_engine.h"
#include "platform/heap_policy.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <iostream>

#ifndef KAVRA_APP_LIBRARY_NAME
#error "KAVRA_APP_LIBRARY_NAME must name the application library file"
#endif

namespace {

using namespace kavra::host;

// For the start-up benchmark: prints the time to the first frame inside the window, then quits.
class FirstFrameProbe final : public QObject {
public:
    FirstFrameProbe(const QElapsedTimer& clock, QWidget* root) : clock_(clock), root_(root) {}

protected:
    // The first paint of the window or anything inside it (opaque children cover the window
    // itself, which then gets no paint event of its own).
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !done_ && widget &&
            (widget == root_ || root_->isAncestorOf(widget))) {
            done_ = true;
            QTextStream(stdout) << "first-frame-ms " << clock_.nsecsElapsed() / 1e6 << Qt::endl;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
    QWidget* root_;
    bool done_ = false;
};

// The main window: frameless, the engine's view filling it.
class QtWindowSurface final : public WindowSurface {
public:
    explicit QtWindowSurface(QWidget& window) : window_(window) {}
    Size clientSize() const override {
        return {static_cast<unsigned>(window_.width()), static_cast<unsigned>(window_.height())};
    }
    void embedChild(NativeWindow child) override {
        auto* view = static_cast<QWidget*>(child);
        view->setParent(&window_);
        view->setGeometry(window_.rect());
        view->show();
        view->setFocus();
    }
    void show() override {
        // The application may have shown the window already (full screen); keep its state.
        if (!window_.isVisible()) window_.show();
    }

private:
    QWidget& window_;
};

// Keeps the view the size of the window.
class ChildFitter final : public QObject {
public:
    explicit ChildFitter(QWidget& window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Resize)
            for (auto* child : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isWindow() == false) child->setGeometry(window_.rect());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

class QtHostProcess final : public HostProcess {
public:
    QtHostProcess(QApplication& app, QWidget& window) : app_(app), window_(window) {}
    ~QtHostProcess() override { releaseEngine(); }

    void setUpConsole() override { native::setUpConsole(api_); }
    void initializeCom() override { native::initializeCom(); }
    void uninitializeCom() override { native::uninitializeCom(); }
    std::filesystem::path executableDirectory() const override {
        return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
    }
    std::vector<std::u16string> rawArguments() const override { return native::rawArguments(); }
    bool createWindow(const ProjectSettings& project, std::string_view title, Point origin,
                      Size size) override {
        QScreen* screen = QGuiApplication::screenAt(QPoint(origin.x, origin.y));
        if (!screen) screen = QGuiApplication::primaryScreen();
        const Rect r = scaledGeometry(origin, size, api_.monitorDpi(screen));
        window_.setWindowFlag(Qt::FramelessWindowHint);
        window_.setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
        window_.setGeometry(r.origin.x, r.origin.y, int(r.size.width), int(r.size.height));
        window_.installEventFilter(&fitter_);
        const RunningEngine running =
            startEngineInWindow(api_, project, surface_, qtPlugins(), std::cerr);
        controller_ = running.controller;
        if (!controller_) return false;
        systemLook_ = native::followSystemLook(
            window_, [this, engine = running.engine] { api_.reloadSystemFonts(engine); });
        return true;
    }
    void setQuitOnClose(bool quit) override { app_.setQuitOnLastWindowClosed(quit); }
    int runMessageLoop() override {
        const int code = app_.exec();
        releaseEngine();
        return code;
    }

private:
    void releaseEngine() {
        systemLook_.reset();
        if (controller_) api_.destroyViewController(controller_);
        controller_ = nullptr;
    }

    QApplication& app_;
    QWidget& window_;
    QtEmbedding api_;
    QtWindowSurface surface_{window_};
    ChildFitter fitter_{window_};
    ViewControllerRef controller_ = nullptr;
    std::unique_ptr<QAbstractNativeEventFilter> systemLook_;
};

}  // namespace

int main(int argc, char* argv[]) {
    kavra::platform::keepLargeBlocksApart();
    QElapsedTimer clock;
    clock.start();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavra"));
    QApplication::setOrganizationName(QStringLiteral("Kavra"));

    QWidget window;
    FirstFrameProbe probeFrame(clock, &window);
    if (QApplication::arguments().contains(QLatin1String("--exit-after-first-frame")))
        qapp.installEventFilter(&probeFrame);
    QtHostProcess process(qapp, window);
    return runHost(process, KAVRA_APP_LIBRARY_NAME);
}
