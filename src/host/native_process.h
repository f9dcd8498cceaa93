#pragma once
// What the program does differently on each system: the console, COM, the arguments as the
// system hands them over, and the main window's title-bar theme with the system messages that
// change it. The Windows forms are in win32/, the others in native_process_unix.cpp.

#include "host/core/embedding_api.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractNativeEventFilter;
class QWidget;

namespace kavra::host::native {

// Attaches to the parent's console, or opens one under a debugger (Windows); nothing elsewhere,
// where the standard streams are always there.
void setUpConsole(EmbeddingApi& engine);
void initializeCom();
void uninitializeCom();
// The process's arguments as the system gives them, the program first.
std::vector<std::u16string> rawArguments();
// Gives the window's title bar the system's theme, and keeps it following the colour scheme
// while the returned filter lives; a change of the system's fonts calls reloadFonts. Null where
// the system needs nothing of the kind.
std::unique_ptr<QAbstractNativeEventFilter> followSystemLook(QWidget& window,
                                                             std::function<void()> reloadFonts);

}  // namespace kavra::host::native
