#pragma once
// The host program's logic, apart from any window system: the project handed to the engine,
// the entry arguments, the window's geometry, the title-bar theme, the order in which window
// messages are handled, and the steps of creating the window and running the program. The
// Win32 and Qt backends supply the operations through the small interfaces below.

#include "host/core/embedding_api.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavra::host {

// What the engine needs to start: the three paths inside the "data" directory and the entry
// arguments.
struct ProjectSettings {
    std::filesystem::path assetsPath;
    std::filesystem::path icuDataPath;
    std::filesystem::path appLibraryPath;
    std::vector<std::string> entryArguments;
};

inline constexpr std::string_view kDataDirectoryName = "data";
inline constexpr std::string_view kAssetsFolderName = "assets";
inline constexpr std::string_view kIcuDataFileName = "icudtl.dat";

// The project for a data directory. Only the paths are built here: the engine reports what it
// cannot open. A missing ICU file is no failure, since the engine brings what it needs.
ProjectSettings projectFromDataDirectory(const std::filesystem::path& dataDirectory,
                                         std::string_view appLibraryName);

// Splits a command line the way the system does for C programs: blanks separate arguments,
// double quotes group, backslashes escape quotes only. The first argument (the program) ends at
// the first blank or the closing quote and knows no escapes.
std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine);

// UTF-8 for a UTF-16 text; nullopt when it holds an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// The arguments without the program's own path, each in UTF-8; one that is not valid UTF-16
// becomes empty text, so the others keep their positions.
std::vector<std::string> entryArguments(std::span<const std::u16string> arguments);

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
struct Size {
    unsigned width = 0;
    unsigned height = 0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;
};

inline constexpr unsigned kBaseDpi = 96;

// Logical origin and size in physical pixels at a monitor's DPI, each truncated.
Rect scaledGeometry(Point origin, Size size, unsigned dpi);

// The title bar's dark mode for the value of "AppsUseLightTheme": on for 0, off for any other
// value, and nullopt (leave the title bar as it is) when the value could not be read.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

// The kinds of window message that the host treats apart from the rest.
enum class MessageKind {
    Destroy,
    DpiChanged,
    Size,
    Activate,
    ColorSchemeChanged,
    FontChange,
    Other
};

struct Message {
    MessageKind kind = MessageKind::Other;
    RawMessage raw;
    // DPI changed: the rectangle the system suggests.
    Rect suggested;
};

// The window and its engine as the message handler drives them.
class HostWindowPort {
public:
    virtual ~HostWindowPort() = default;
    // The view controller's result when one exists and handled the message.
    virtual std::optional<std::intptr_t> offerToViewController(const Message& message) = 0;
    virtual void reloadSystemFonts() = 0;
    virtual void forgetWindowHandle() = 0;
    // The window's own clean-up: the host window releases its view controller and engine.
    virtual void onDestroy() = 0;
    virtual bool quitOnClose() const = 0;
    virtual void postQuit(int exitCode) = 0;
    // Without changing the Z order or activating the window.
    virtual void moveAndResize(const Rect& rect) = 0;
    virtual void fitChildToClient() = 0;
    virtual void focusChild() = 0;
    virtual void updateTitleBarTheme() = 0;
    virtual std::intptr_t defaultHandling(const Message& message) = 0;
};

// Every message in this order: the view controller first; a font change reloads the fonts and
// goes on; then the base table.
std::intptr_t handleMessage(HostWindowPort& window, const Message& message);

// What the host window's create step needs from the window system.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    virtual Size clientSize() const = 0;
    // Makes the view a child of the window, sized to the client area, with the keyboard focus.
    virtual void embedChild(NativeWindow child) = 0;
    virtual void show() = 0;
};

// The engine and its view controller once the window runs them; both null after a failure.
struct RunningEngine {
    EngineRef engine = nullptr;
    ViewControllerRef controller = nullptr;
};

// The main window's own start: a view controller at the client size, the plug-ins in their
// order, the view embedded, the window shown after the next frame. Writes the failure to err
// when the engine or its view controller cannot be created. The window must outlive the engine.
RunningEngine startEngineInWindow(EmbeddingApi& api, const ProjectSettings& project,
                                  WindowSurface& window, std::span<const PluginEntry> plugins,
                                  std::ostream& err);

inline constexpr std::string_view kWindowTitle = "Kavra";
inline constexpr Point kWindowOrigin{10, 10};
inline constexpr Size kWindowSize{1280, 720};

// The process as the program entry sees it.
class HostProcess {
public:
    virtual ~HostProcess() = default;
    virtual void setUpConsole() = 0;
    virtual void initializeCom() = 0;
    virtual void uninitializeCom() = 0;
    virtual std::filesystem::path executableDirectory() const = 0;
    // The process's arguments as the system gives them, the program first.
    virtual std::vector<std::u16string> rawArguments() const = 0;
    // Creates and starts the main window; false when that failed.
    virtual bool createWindow(const ProjectSettings& project, std::string_view title, Point origin,
                              Size size) = 0;
    virtual void setQuitOnClose(bool quit) = 0;
    // Runs until the quit message and returns its exit code.
    virtual int runMessageLoop() = 0;
};

// The program entry's steps; returns the exit code.
int runHost(HostProcess& process, std::string_view appLibraryName);

}  // namespace kavra::host
