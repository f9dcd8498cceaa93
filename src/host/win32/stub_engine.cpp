// An engine and plug-ins that stand in for the platform's libraries, so that the host builds and
// starts without them: the "view" is a plain child window that reports the entry arguments, and
// a frame is "drawn" on the next timer tick after a redraw is asked for.
#include "host/core/host_core.h"
#include "host/win32/windows_engine.h"

#include <windows.h>
#include <map>

namespace kavra::host {

namespace {

// One object serves as both engine and view controller: createViewController returns the pointer
// it was given, so either destroy call deletes the same memory and only one may be made.
struct StubEngine {
    ProjectSettings project;
    std::function<void()> nextFrame;
    std::map<std::string, int> registrars;
    HWND view = nullptr;
};

constexpr UINT_PTR kFrameTimer = 1;
constexpr const wchar_t kEngineProperty[] = L"KavraStubEngine";

// Windows timers repeat, so the first tick kills its own. The procedure receives only the view's
// handle and finds the engine through the window property.
void CALLBACK frameDrawn(HWND view, UINT, UINT_PTR timer, DWORD) {
    KillTimer(view, timer);
    auto* engine = static_cast<StubEngine*>(GetPropW(view, kEngineProperty));
    if (!engine || !engine->nextFrame) return;
    // The callback is moved out and the member cleared before the call, so it runs once and may
    // set a new callback without that one being wiped afterwards.
    auto callback = std::move(engine->nextFrame);
    engine->nextFrame = nullptr;
    callback();
}

class StubEmbedding final : public EmbeddingApi {
public:
    EngineRef createEngine(const ProjectSettings& project) override {
        auto* engine = new StubEngine;
        engine->project = project;
        return engine;
    }
    void destroyEngine(EngineRef engine) override { delete static_cast<StubEngine*>(engine); }
    RegistrarRef pluginRegistrar(EngineRef engine, std::string_view name) override {
        // A new name gets an entry on first use. Map nodes do not move, so earlier registrar
        // pointers stay valid as names are added, until the engine is deleted.
        return &static_cast<StubEngine*>(engine)->registrars[std::string(name)];
    }
    // Takes ownership of the engine even on failure, when it deletes it; the caller must not use
    // the engine after a null result. Arguments "a" and "b" give the text "Kavra", "a", "b" on
    // three lines.
    ViewControllerRef createViewController(int width, int height, EngineRef e) override {
        auto* engine = static_cast<StubEngine*>(e);
        std::wstring text = L"Kavra";
        for (const auto& a : engine->project.entryArguments) {
            // The first call measures and the second fills. With an explicit length no terminator
            // is counted: the two bytes of "é" give n = 1, and an empty argument gives 0 and so a
            // blank line.
            const int n =
                MultiByteToWideChar(CP_UTF8, 0, a.data(), static_cast<int>(a.size()), nullptr, 0);
            std::wstring w(static_cast<std::size_t>(n), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, a.data(), static_cast<int>(a.size()), w.data(), n);
            text += L"\n" + w;
        }
        // A popup, since there is no parent yet and a WS_CHILD window cannot be created without
        // one.
        engine->view = CreateWindowW(L"STATIC", text.c_str(), WS_POPUP, 0, 0, width, height,
                                     nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
        if (!engine->view) {
            delete engine;
            return nullptr;
        }
        SetPropW(engine->view, kEngineProperty, engine);
        return engine;
    }
    void destroyViewController(ViewControllerRef c) override {
        auto* engine = static_cast<StubEngine*>(c);
        if (engine->view) {
            // Removed while the window still exists, so that frameDrawn cannot find an engine that
            // is about to be deleted.
            RemovePropW(engine->view, kEngineProperty);
            DestroyWindow(engine->view);
        }
        delete engine;
    }
    NativeWindow viewWindow(ViewControllerRef c) override {
        return static_cast<StubEngine*>(c)->view;
    }
    void setNextFrameCallback(EngineRef e, std::function<void()> callback) override {
        static_cast<StubEngine*>(e)->nextFrame = std::move(callback);
    }
    void forceRedraw(ViewControllerRef c) override {
        auto* engine = static_cast<StubEngine*>(c);
        InvalidateRect(engine->view, nullptr, TRUE);
        // The tick comes through the message loop even while the view is hidden. Asking again
        // before it fires replaces the timer with the same id, so several requests end in one
        // frameDrawn call.
        SetTimer(engine->view, kFrameTimer, 0, &frameDrawn);
    }
    std::optional<std::intptr_t> handleTopLevelWindowMessage(ViewControllerRef, NativeWindow,
                                                             const RawMessage&) override {
        return std::nullopt;
    }
    void reloadSystemFonts(EngineRef) override {}
    unsigned monitorDpi(NativeMonitor monitor) override {
        // The effective DPI needs Windows 8.1's shcore; the system DPI serves the stand-in.
        (void)monitor;
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
    }
    void resyncOutputStreams() override {}
};

void registerNothing(RegistrarRef) {}

const PluginEntry kPlugins[] = {{"audio_player", &registerNothing},
                                {"network_connectivity", &registerNothing},
                                {"text_to_speech", &registerNothing},
                                {"screen_information", &registerNothing},
                                {"window_manager", &registerNothing}};

}  // namespace

EmbeddingApi& windowsEngine() {
    // Built on the first call and shared by all callers; it holds no state itself, as everything
    // lives in the engine passed to each method.
    static StubEmbedding api;
    return api;
}

std::span<const PluginEntry> windowsPlugins() {
    return kPlugins;
}

}  // namespace kavra::host
