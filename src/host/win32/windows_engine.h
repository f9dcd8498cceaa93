#pragma once
// What the engine and plug-in libraries of this platform export to the host.

#include "host/core/embedding_api.h"

#include <span>

namespace kavra::host {

// The engine's embedding interface for this process.
EmbeddingApi& windowsEngine();

// The five native plug-ins in their order: audio player, network connectivity, text to speech,
// screen information, window manager.
std::span<const PluginEntry> windowsPlugins();

}  // namespace kavra::host
