#include "host/qt/qt_engine.h"

#include "app/app_entry.h"
#include "host/core/host_core.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kavra::host {

namespace {

Q_LOGGING_CATEGORY(lcHost, "kavra.host")

class QtEngine;

struct QtRegistrar {
    QtEngine* engine = nullptr;
    std::string name;
};

// Calls the engine's next-frame callback after the first paint inside the view.
class FramePaintWatch final : public QObject {
public:
    FramePaintWatch(QWidget* view, std::function<void()>& callback)
        : view_(view), callback_(callback) {}
    void setView(QWidget* view) { view_ = view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && callback_ && widget && view_ &&
            (widget == view_ || view_->isAncestorOf(widget))) {
            // Run after the paint has finished, and only once.
            auto callback = std::move(callback_);
            callback_ = nullptr;
            QTimer::singleShot(0, view_, std::move(callback));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> view_;
    std::function<void()>& callback_;
};

// A file system path as Qt's text: wide on Windows, bytes in the file system's encoding elsewhere.
QString toQString(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(path.c_str());
#endif
}

// The application library's entry table, or null with the reason written to the log. The
// library stays loaded for the rest of the process: the types, fonts and logging categories that
// it registers with Qt live in its code and data.
const KavraAppEntry* loadAppLibrary(const std::filesystem::path& path) {
    const QString file = toQString(path);
    if (!QFileInfo(file).isFile()) {
        qCCritical(lcHost).noquote() << "The application library" << file << "does not exist.";
        return nullptr;
    }
    QLibrary library(file);
    // Every symbol now, so that a library that does not fit this system fails here rather than
    // in the middle of the run.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        qCCritical(lcHost).noquote()
            << "The application library" << file << "cannot be loaded:" << library.errorString();
        return nullptr;
    }
    auto entryFunction =
        reinterpret_cast<KavraAppEntryFunction>(library.resolve(kKavraAppEntrySymbol));
    if (!entryFunction) {
        qCCritical(lcHost).noquote()
            << "The application library" << file << "has no entry" << kKavraAppEntrySymbol;
        return nullptr;
    }
    const KavraAppEntry* entry = entryFunction();
    if (!entry || entry->version != kKavraAppEntryVersion) {
        qCCritical(lcHost).noquote()
            << QStringLiteral(
                   "The application library %1 has entry version %2; this program needs %3.")
                   .arg(file, entry ? QString::number(entry->version) : QStringLiteral("none"))
                   .arg(kKavraAppEntryVersion);
        return nullptr;
    }
    if (!entry->create || !entry->registerPlugin || !entry->createView || !entry->reloadFonts ||
        !entry->destroy) {
        qCCritical(lcHost).noquote()
            << "The application library" << file << "has an incomplete entry.";
        return nullptr;
    }
    return entry;
}

// The application library and the application it runs, with the frame watch for the view it
// hands back. The plug-ins' native code lives in that library; the host names them in its order.
class QtEngine {
public:
    // Null when the library or its application could not be started (the reason is logged).
    static std::unique_ptr<QtEngine> start(const ProjectSettings& project) {
        const KavraAppEntry* entry = loadAppLibrary(project.appLibraryPath);
        if (!entry) return nullptr;
        std::vector<const char*> args;
        for (const auto& a : project.entryArguments) args.push_back(a.c_str());
        const QByteArray assets = toQString(project.assetsPath).toUtf8();
        KavraApp* app =
            entry->create(args.data(), static_cast<int>(args.size()), assets.constData());
        if (!app) {
            qCCritical(lcHost) << "The application library could not start the application.";
            return nullptr;
        }
        return std::unique_ptr<QtEngine>(new QtEngine(*entry, app));
    }

    ~QtEngine() { entry_.destroy(app_); }

    RegistrarRef registrar(std::string_view name) {
        auto& r = registrars_[std::string(name)];
        r.engine = this;
        r.name = std::string(name);
        return &r;
    }

    void registerPlugin(const std::string& name) {
        if (!entry_.registerPlugin(app_, name.c_str()))
            qCCritical(lcHost).noquote()
                << "The application library does not provide the plug-in" << name.c_str();
    }

    QWidget* createView(int width, int height) {
        view_ = static_cast<QWidget*>(entry_.createView(app_, width, height));
        if (view_) {
            watch_.setView(view_);
            qApp->installEventFilter(&watch_);
        }
        return view_;
    }

    QWidget* view() const { return view_; }
    std::function<void()>& nextFrame() { return nextFrame_; }
    void reloadFonts() { entry_.reloadFonts(app_); }

private:
    QtEngine(const KavraAppEntry& entry, KavraApp* app) : entry_(entry), app_(app) {}

    const KavraAppEntry& entry_;
    KavraApp* app_;
    std::map<std::string, QtRegistrar> registrars_;
    std::function<void()> nextFrame_;
    FramePaintWatch watch_{nullptr, nextFrame_};
    QPointer<QWidget> view_;
};

// Each plug-in is registered under its name with the application library, which holds its code.
void registerWithAppLibrary(RegistrarRef r) {
    auto* registrar = static_cast<QtRegistrar*>(r);
    registrar->engine->registerPlugin(registrar->name);
}

const PluginEntry kPlugins[] = {
    {"audio_player", &registerWithAppLibrary},   {"connectivity", &registerWithAppLibrary},
    {"keep_awake", &registerWithAppLibrary},     {"device_info", &registerWithAppLibrary},
    {"window_manager", &registerWithAppLibrary},
};

struct QtViewController {
    std::unique_ptr<QtEngine> engine;
};

QtEngine* asEngine(EngineRef e) {
    return static_cast<QtEngine*>(e);
}
QtViewController* asController(ViewControllerRef c) {
    return static_cast<QtViewController*>(c);
}

}  // namespace

std::span<const PluginEntry> qtPlugins() {
    return kPlugins;
}

EngineRef QtEmbedding::createEngine(const ProjectSettings& project) {
    if (!QCoreApplication::instance()) return nullptr;
    return QtEngine::start(project).release();
}

void QtEmbedding::destroyEngine(EngineRef engine) {
    delete asEngine(engine);
}

RegistrarRef QtEmbedding::pluginRegistrar(EngineRef engine, std::string_view name) {
    return asEngine(engine)->registrar(name);
}

ViewControllerRef QtEmbedding::createViewController(int width, int height, EngineRef engine) {
    auto* controller = new QtViewController{std::unique_ptr<QtEngine>(asEngine(engine))};
    if (!controller->engine->createView(width, height)) {
        qCCritical(lcHost) << "The application library made no view.";
        delete controller;
        return nullptr;
    }
    return controller;
}

void QtEmbedding::destroyViewController(ViewControllerRef controller) {
    delete asController(controller);
}

NativeWindow QtEmbedding::viewWindow(ViewControllerRef controller) {
    return asController(controller)->engine->view();
}

void QtEmbedding::setNextFrameCallback(EngineRef engine, std::function<void()> callback) {
    asEngine(engine)->nextFrame() = std::move(callback);
}

void QtEmbedding::forceRedraw(ViewControllerRef controller) {
    QWidget* view = asController(controller)->engine->view();
    // A hidden window gets no paint events; draw the view into a picture instead, so that the
    // first frame exists before the window is shown.
    QTimer::singleShot(0, view, [view] {
        if (view->isVisible())
            view->update();
        else
            view->grab();
    });
}

std::optional<std::intptr_t> QtEmbedding::handleTopLevelWindowMessage(ViewControllerRef,
                                                                      NativeWindow,
                                                                      const RawMessage&) {
    // Qt delivers the window's events to the view itself; nothing reaches the host first.
    return std::nullopt;
}

void QtEmbedding::reloadSystemFonts(EngineRef engine) {
    asEngine(engine)->reloadFonts();
}

unsigned QtEmbedding::monitorDpi(NativeMonitor monitor) {
    const auto* screen = static_cast<QScreen*>(monitor);
    if (!screen) return kBaseDpi;
    return static_cast<unsigned>(screen->logicalDotsPerInch());
}

void QtEmbedding::resyncOutputStreams() {}

}  // namespace kavra::host
