/*
 * Carries out the host's start-up and message handling through abstract ports, with no window
 * system calls of its own. runHost() builds the project from the executable's directory and the
 * converted arguments, has the process create the window, and then stays in the message loop until
 * it returns an exit code. startEngineInWindow() puts the engine's view into a window, and
 * handleMessage() decides what each later message does. The remaining functions are pure
 * conversions that depend on nothing but their arguments.
 */
#include "host/core/host_core.h"

namespace kavra::host {

ProjectSettings projectFromDataDirectory(const std::filesystem::path& dataDirectory,
                                         std::string_view appLibraryName) {
    ProjectSettings project;
    project.assetsPath = dataDirectory / kAssetsFolderName;
    project.icuDataPath = dataDirectory / kIcuDataFileName;
    project.appLibraryPath = dataDirectory / appLibraryName;
    return project;
}

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

}  // namespace

// The result has at least one element: an empty line, or one that starts with a blank, gives an
// empty program name. Callers can therefore drop the first element without losing an argument.
std::vector<std::u16string> splitCommandLine(std::u16string_view line) {
    std::vector<std::u16string> out;
    std::size_t i = 0;
    const std::size_t n = line.size();

    // The program: quoted up to the next quote, or up to the first blank; no escapes.
    std::u16string program;
    if (i < n && line[i] == u'"') {
        ++i;
        while (i < n && line[i] != u'"') program += line[i++];
        if (i < n) ++i;
    } else {
        while (i < n && !isBlank(line[i])) program += line[i++];
    }
    out.push_back(program);

    while (true) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        std::u16string arg;
        bool quoted = false;
        // Blanks end the argument only outside quotes, so an unclosed quote takes in the rest of
        // the line. A bare pair of quotes adds no text but still yields an empty argument.
        while (i < n && (quoted || !isBlank(line[i]))) {
            if (line[i] == u'\\') {
                std::size_t slashes = 0;
                while (i < n && line[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == u'"') {
                    // 2n backslashes + quote: n backslashes, and the quote toggles; 2n+1: n
                    // backslashes and a literal quote.
                    arg.append(slashes / 2, u'\\');
                    // Three backslashes and a quote give one backslash and a literal quote,
                    // consumed here. Two backslashes and a quote give one backslash, and the quote
                    // is left for the next round, which treats it as a grouping quote.
                    if (slashes % 2 == 1) {
                        arg += u'"';
                        ++i;
                    }
                } else {
                    // Backslashes not followed by a quote are ordinary text, so a path such as
                    // C:\data\x comes through unchanged.
                    arg.append(slashes, u'\\');
                }
            } else if (line[i] == u'"') {
                // Inside quotes a doubled quote is a literal one.
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    // Both quotes are consumed and the quoted state stays on, so four quotes in a
                    // row make an argument of one quote character.
                    arg += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        out.push_back(arg);
    }
    return out;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return std::nullopt;
            // Each half carries ten bits above 0x10000. For D83D DE00 that is 0x10000 + 0xF400 +
            // 0x200 = 0x1F600, written below as F0 9F 98 80. The extra increment skips the low
            // half, which would otherwise be rejected as unpaired in the next round.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return std::nullopt;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> entryArguments(std::span<const std::u16string> arguments) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        out.push_back(utf16ToUtf8(arguments[i]).value_or(std::string()));
    return out;
}

// At 144 DPI the scale is 1.5, so origin 10,10 and size 1280 x 720 become 15,15 and 1920 x 1080.
// The division is done in double because integer division would lose the half.
Rect scaledGeometry(Point origin, Size size, unsigned dpi) {
    const double scale = static_cast<double>(dpi) / kBaseDpi;
    return Rect{
        {static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale)},
        {static_cast<unsigned>(size.width * scale), static_cast<unsigned>(size.height * scale)}};
}

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme) return std::nullopt;
    return *appsUseLightTheme == 0;
}

std::intptr_t handleMessage(HostWindowPort& window, const Message& message) {
    // A result from the view controller ends the handling here, so the font reload and the table
    // below see only messages it did not take.
    if (auto result = window.offerToViewController(message)) return *result;
    if (message.kind == MessageKind::FontChange) window.reloadSystemFonts();

    switch (message.kind) {
        case MessageKind::Destroy:
            // The stored handle goes first, so the clean-up in onDestroy() already runs without
            // it.
            window.forgetWindowHandle();
            window.onDestroy();
            if (window.quitOnClose()) window.postQuit(0);
            return 0;
        case MessageKind::DpiChanged:
            window.moveAndResize(message.suggested);
            return 0;
        case MessageKind::Size:
            window.fitChildToClient();
            return 0;
        case MessageKind::Activate:
            window.focusChild();
            return 0;
        case MessageKind::ColorSchemeChanged:
            window.updateTitleBarTheme();
            return 0;
        case MessageKind::FontChange:
        // A font change leaves the switch too, so the system's default handling still follows the
        // reload.
        case MessageKind::Other:
            break;
    }
    return window.defaultHandling(message);
}

RunningEngine startEngineInWindow(EmbeddingApi& api, const ProjectSettings& project,
                                  WindowSurface& window, std::span<const PluginEntry> plugins,
                                  std::ostream& err) {
    EngineRef engine = api.createEngine(project);
    ViewControllerRef controller = nullptr;
    const Size client = window.clientSize();
    // Without an engine the controller and view stay null, which brings every creation failure to
    // the single check below.
    if (engine)
        controller = api.createViewController(static_cast<int>(client.width),
                                              static_cast<int>(client.height), engine);
    NativeWindow view = controller ? api.viewWindow(controller) : nullptr;
    if (!view) {
        err << "Failed to create view controller." << std::endl;
        // Destroying the controller frees its engine as well. When createViewController() itself
        // failed, the engine has already gone with it, so destroyEngine() is not called in either
        // case.
        if (controller) api.destroyViewController(controller);
        return {};
    }
    for (const PluginEntry& plugin : plugins)
        plugin.registerWith(api.pluginRegistrar(engine, plugin.name));
    window.embedChild(view);
    // The window stays hidden until the application has drawn something into it.
    api.setNextFrameCallback(engine, [&window] { window.show(); });
    // A frame may already have been drawn before the callback was in place; ask for another.
    api.forceRedraw(controller);
    // The caller now holds both handles, and destroying the controller alone releases the pair.
    return {engine, controller};
}

int runHost(HostProcess& process, std::string_view appLibraryName) {
    process.setUpConsole();
    process.initializeCom();
    ProjectSettings project = projectFromDataDirectory(
        process.executableDirectory() / kDataDirectoryName, appLibraryName);
    const std::vector<std::u16string> raw = process.rawArguments();
    // The program's own path is dropped in this step, so the engine receives only what followed
    // it.
    project.entryArguments = entryArguments(raw);
    if (!process.createWindow(project, kWindowTitle, kWindowOrigin, kWindowSize)) {
        // COM was initialized above, so both ways out of this function have to undo it.
        process.uninitializeCom();
        return 1;
    }
    // Without this flag, destroying the window posts no quit message, and the loop below would not
    // end when the window closes.
    process.setQuitOnClose(true);
    const int code = process.runMessageLoop();
    process.uninitializeCom();
    return code;
}

}  // namespace kavra::host
