#pragma once
// The UI engine's embedding interface as the host uses it: nothing more than these operations.
// Each backend (Qt on Linux, the Win32 one on Windows) supplies an implementation; the host core
// and its tests see only this header. Plain C++ so that it builds with any toolchain.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace kavra::host {

struct ProjectSettings;

// Opaque handles; the backend decides what they point to.
using EngineRef = void*;
using RegistrarRef = void*;
using ViewControllerRef = void*;
using NativeWindow = void*;
using NativeMonitor = void*;

// A top-level window message as the backend received it.
struct RawMessage {
    std::uint32_t id = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

class EmbeddingApi {
public:
    virtual ~EmbeddingApi() = default;

    // Null on failure.
    virtual EngineRef createEngine(const ProjectSettings& project) = 0;
    // Frees an engine that no view controller took over (the failure path of start-up).
    virtual void destroyEngine(EngineRef engine) = 0;
    virtual RegistrarRef pluginRegistrar(EngineRef engine, std::string_view pluginName) = 0;
    // Takes over the engine; null on failure (the engine is then freed with it).
    virtual ViewControllerRef createViewController(int width, int height, EngineRef engine) = 0;
    // Frees the view controller and with it its engine.
    virtual void destroyViewController(ViewControllerRef controller) = 0;
    virtual NativeWindow viewWindow(ViewControllerRef controller) = 0;
    // The callback runs once, after the next frame has been drawn.
    virtual void setNextFrameCallback(EngineRef engine, std::function<void()> callback) = 0;
    virtual void forceRedraw(ViewControllerRef controller) = 0;
    // The controller's result when it handled the message.
    virtual std::optional<std::intptr_t> handleTopLevelWindowMessage(ViewControllerRef controller,
                                                                     NativeWindow window,
                                                                     const RawMessage& message) = 0;
    virtual void reloadSystemFonts(EngineRef engine) = 0;
    // Dots per inch of a monitor; 96 is 100 %.
    virtual unsigned monitorDpi(NativeMonitor monitor) = 0;
    // Points the engine's own output at a console opened after it started.
    virtual void resyncOutputStreams() = 0;
};

// A native plug-in's registration entry point.
using PluginRegisterFunction = void (*)(RegistrarRef registrar);

struct PluginEntry {
    std::string_view name;
    PluginRegisterFunction registerWith;
};

}  // namespace kavra::host
