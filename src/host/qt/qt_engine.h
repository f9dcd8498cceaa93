#pragma once
// The engine for this platform: it loads the application library named by the project (from the
// data directory) at run time, and the root widget that the library hands back is the view that
// the host embeds in its window. It implements the embedding interface that the host core drives.

#include "host/core/embedding_api.h"

#include <span>

namespace kavra::host {

class QtEmbedding final : public EmbeddingApi {
public:
    EngineRef createEngine(const ProjectSettings& project) override;
    void destroyEngine(EngineRef engine) override;
    RegistrarRef pluginRegistrar(EngineRef engine, std::string_view pluginName) override;
    ViewControllerRef createViewController(int width, int height, EngineRef engine) override;
    void destroyViewController(ViewControllerRef controller) override;
    NativeWindow viewWindow(ViewControllerRef controller) override;
    void setNextFrameCallback(EngineRef engine, std::function<void()> callback) override;
    void forceRedraw(ViewControllerRef controller) override;
    std::optional<std::intptr_t> handleTopLevelWindowMessage(ViewControllerRef controller,
                                                             NativeWindow window,
                                                             const RawMessage& message) override;
    void reloadSystemFonts(EngineRef engine) override;
    unsigned monitorDpi(NativeMonitor monitor) override;
    void resyncOutputStreams() override;
};

// The native plug-ins of this platform, in the order the host registers them.
std::span<const PluginEntry> qtPlugins();

}  // namespace kavra::host
