// The host program's logic with a recording window, engine and process in place of the system.
#include "host/core/host_core.h"

#include <QStringList>
#include <QTest>
#include <map>
#include <sstream>

using namespace kavra::host;

namespace {

// A QStringList lets QCOMPARE name the first differing entry. The bytes are read as UTF-8.
QStringList toList(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& t : texts) out << QString::fromStdString(t);
    return out;
}

// Takes the UTF-16 units over as they are, for the arguments before their conversion to UTF-8.
QStringList toList(const std::vector<std::u16string>& texts) {
    QStringList out;
    for (const auto& t : texts) out << QString::fromStdU16String(t);
    return out;
}

// Records every call of the message handler, in order.
class RecordingWindow final : public HostWindowPort {
public:
    QStringList calls;
    // False stands for the time before a view controller exists.
    bool hasController = true;
    // Empty means that the controller saw the message and left it to the handler; a value ends the
    // handling with that result.
    std::optional<std::intptr_t> controllerResult;
    bool quit = true;

    // A missing controller and one that declines both return nullopt. Only the second leaves an
    // entry, so the log tells them apart.
    std::optional<std::intptr_t> offerToViewController(const Message&) override {
        if (!hasController) return std::nullopt;
        calls << "controller";
        return controllerResult;
    }
    void reloadSystemFonts() override { calls << "reload fonts"; }
    void forgetWindowHandle() override { calls << "forget handle"; }
    void onDestroy() override { calls << "on destroy"; }
    // The question itself is not logged. Its effect shows in whether "quit 0" follows.
    bool quitOnClose() const override { return quit; }
    void postQuit(int code) override { calls << QStringLiteral("quit %1").arg(code); }
    void moveAndResize(const Rect& r) override {
        calls << QStringLiteral("move %1,%2 %3x%4")
                     .arg(r.origin.x)
                     .arg(r.origin.y)
                     .arg(r.size.width)
                     .arg(r.size.height);
    }
    void fitChildToClient() override { calls << "fit child"; }
    void focusChild() override { calls << "focus child"; }
    void updateTitleBarTheme() override { calls << "theme"; }
    // The tests use 7 for the controller and expect 0 from handled messages, so a result of 42
    // proves that the default answered.
    std::intptr_t defaultHandling(const Message&) override {
        calls << "default";
        return 42;
    }
};

// An engine whose failures are chosen per test; logs calls and runs the frame callback on demand.
class FakeEngine final : public EmbeddingApi {
public:
    QStringList calls;
    bool engineFails = false;
    bool controllerFails = false;
    // Kept and not run, so the test decides when the first frame happens.
    std::function<void()> nextFrame;
    // The addresses of these members serve as the opaque handles; their values are not used. Each
    // handle has its own address, so a mix-up shows.
    int engineToken = 0;
    int controllerToken = 0;
    int viewToken = 0;
    // A std::map never moves its entries, so a registrar's address stays valid while more names
    // are added.
    std::map<std::string, int> registrars;

    EngineRef createEngine(const ProjectSettings&) override {
        calls << "create engine";
        return engineFails ? nullptr : &engineToken;
    }
    void destroyEngine(EngineRef) override { calls << "destroy engine"; }
    RegistrarRef pluginRegistrar(EngineRef engine, std::string_view name) override {
        // Logged only when the handle is wrong. The usual list stays short, and a mistake appears
        // as an extra entry.
        if (engine != &engineToken) calls << "registrar for a foreign engine";
        // The first request for a name creates its entry, and later requests return the same
        // address.
        return &registrars[std::string(name)];
    }
    ViewControllerRef createViewController(int w, int h, EngineRef) override {
        calls << QStringLiteral("create controller %1x%2").arg(w).arg(h);
        return controllerFails ? nullptr : &controllerToken;
    }
    void destroyViewController(ViewControllerRef) override { calls << "destroy controller"; }
    NativeWindow viewWindow(ViewControllerRef) override { return &viewToken; }
    void setNextFrameCallback(EngineRef, std::function<void()> cb) override {
        calls << "set next frame";
        nextFrame = std::move(cb);
    }
    void forceRedraw(ViewControllerRef) override { calls << "redraw"; }
    std::optional<std::intptr_t> handleTopLevelWindowMessage(ViewControllerRef, NativeWindow,
                                                             const RawMessage&) override {
        // No message is taken here; the order of message handling is tested with RecordingWindow.
        return std::nullopt;
    }
    void reloadSystemFonts(EngineRef) override {}
    unsigned monitorDpi(NativeMonitor) override { return kBaseDpi; }
    void resyncOutputStreams() override {}
};

// Shares its log with the engine, so the calls on both objects form one sequence.
class FakeSurface final : public WindowSurface {
public:
    // Has to be set before embedChild() or show(), which both write through it.
    QStringList* log = nullptr;
    bool shown = false;
    NativeWindow child = nullptr;
    // The view controller is expected to be created with just this size, which shows that it comes
    // from the surface.
    Size clientSize() const override { return {1920, 1080}; }
    void embedChild(NativeWindow c) override {
        child = c;
        *log << "embed";
    }
    void show() override {
        shown = true;
        *log << "show";
    }
};

// Plug-in entry points log their name and registrar into this list.
QStringList* pluginLog = nullptr;
// An entry point receives nothing but a registrar, so the engine to compare with has to be
// reachable from here. The test sets this and pluginLog before it starts an engine.
FakeEngine* pluginEngine = nullptr;
// Making the name a template argument gives each plug-in its own function with a plain signature,
// and the function still knows which one it is.
template <const char* Name>
void registerPlugin(RegistrarRef registrar) {
    // The registrar is right only if it is the map entry made for this name. If that name was
    // never asked for, the lookup creates a new entry, whose address cannot match.
    const bool own = registrar == &pluginEngine->registrars[Name];
    *pluginLog << QStringLiteral("plugin %1%2").arg(Name, own ? "" : " (wrong registrar)");
}
// Named arrays are needed because a string literal cannot be a template argument.
constexpr char kAudio[] = "audio";
constexpr char kNet[] = "net";
constexpr char kTts[] = "tts";
constexpr char kScreen[] = "screen";
constexpr char kWm[] = "wm";
// Registration has to follow the order of this table, and the start test expects the same order in
// the log.
const PluginEntry kPlugins[] = {{kAudio, &registerPlugin<kAudio>},
                                {kNet, &registerPlugin<kNet>},
                                {kTts, &registerPlugin<kTts>},
                                {kScreen, &registerPlugin<kScreen>},
                                {kWm, &registerPlugin<kWm>}};

class FakeProcess final : public HostProcess {
public:
    QStringList calls;
    // The whole command line with the program name first, as splitCommandLine() returns it.
    std::vector<std::u16string> arguments;
    bool windowFails = false;
    ProjectSettings project;
    int loopResult = 0;

    void setUpConsole() override { calls << "console"; }
    void initializeCom() override { calls << "com on"; }
    void uninitializeCom() override { calls << "com off"; }
    // The base of the data paths: with "app.so" as the library name, the project must point to
    // /opt/kavra/data/app.so.
    std::filesystem::path executableDirectory() const override { return "/opt/kavra"; }
    std::vector<std::u16string> rawArguments() const override { return arguments; }
    bool createWindow(const ProjectSettings& p, std::string_view title, Point origin,
                      Size size) override {
        // Kept even when the window is made to fail, so both rows of the test can check it.
        project = p;
        // A string_view need not end in a null character, so the title's length is passed along
        // with its data.
        calls << QStringLiteral("window %1 %2,%3 %4x%5")
                     .arg(QString::fromUtf8(title.data(), qsizetype(title.size())))
                     .arg(origin.x)
                     .arg(origin.y)
                     .arg(size.width)
                     .arg(size.height);
        return !windowFails;
    }
    void setQuitOnClose(bool q) override { calls << QStringLiteral("quit on close %1").arg(q); }
    int runMessageLoop() override {
        calls << "loop";
        return loopResult;
    }
};

}  // namespace

// Pure functions are checked with tables of inputs. Where order matters, the whole call list of a
// fake is compared, which catches a missing, an extra and a misplaced call alike.
class TestHostCore : public QObject {
    Q_OBJECT
private slots:
    // The paths are only joined, so nothing has to exist on disk. Entry arguments stay empty here;
    // they come from the command line later.
    void projectPathsAreInsideTheDataDirectory() {
        const auto p = projectFromDataDirectory("/opt/kavra/data", "app.so");
        QCOMPARE(p.assetsPath, std::filesystem::path("/opt/kavra/data/assets"));
        QCOMPARE(p.icuDataPath, std::filesystem::path("/opt/kavra/data/icudtl.dat"));
        QCOMPARE(p.appLibraryPath, std::filesystem::path("/opt/kavra/data/app.so"));
        QVERIFY(p.entryArguments.empty());
    }

    void splitCommandLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("program only") << "kavra.exe" << QStringList{"kavra.exe"};
        QTest::newRow("two arguments")
            << "C:\\k\\kavra.exe one two" << QStringList{"C:\\k\\kavra.exe", "one", "two"};
        // The quotes go and the blank inside them stays. A backslash that is not followed by a
        // quote is an ordinary character.
        QTest::newRow("quoted program keeps its backslashes")
            << "\"C:\\Program Files\\k.exe\" a" << QStringList{"C:\\Program Files\\k.exe", "a"};
        // Two spaces, or a tab and a space, separate just once and make no empty argument between
        // them.
        QTest::newRow("quotes group, blanks repeat")
            << "k  \"a b\"\t c" << QStringList{"k", "a b", "c"};
        // The line reads k a\"b. The backslash makes the quote an ordinary character, so no group
        // is opened and the backslash itself disappears.
        QTest::newRow("escaped quote") << "k a\\\"b" << QStringList{"k", "a\"b"};
        // The line reads k "a\\" b. Two backslashes before a quote become one, and the quote still
        // closes the group, so b is an argument of its own.
        QTest::newRow("even backslashes before a quote")
            << "k \"a\\\\\" b" << QStringList{"k", "a\\", "b"};
        // Without a quote behind them backslashes are neither halved nor dropped, and the last one
        // does not join x to the path.
        QTest::newRow("backslashes without a quote stay")
            << "k C:\\dir\\ x" << QStringList{"k", "C:\\dir\\", "x"};
        // The line reads k "a""b". Inside a group two quotes stand for one, and the group goes on
        // to the b.
        QTest::newRow("doubled quote inside quotes") << "k \"a\"\"b\"" << QStringList{"k", "a\"b"};
        // An empty pair of quotes counts as an argument, otherwise x would move up one place.
        QTest::newRow("empty quoted argument") << "k \"\" x" << QStringList{"k", "", "x"};
        QTest::newRow("non-ASCII") << "k Jörg 名前" << QStringList{"k", "Jörg", "名前"};
    }
    void splitCommandLine() {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        // The qualified name is needed because the test method of the same name hides the function
        // inside this class.
        QCOMPARE(toList(kavra::host::splitCommandLine(line.toStdU16String())), expected);
    }

    void entryArguments_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        const QChar lone[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
        const QChar reversed[] = {QChar(char16_t(0xDC00)), QChar(char16_t(0xD800))};
        const QChar trailing[] = {QChar(u'x'), QChar(char16_t(0xD83D))};
        // The program name is dropped, so nothing is left.
        QTest::newRow("program only") << "k" << QStringList{};
        QTest::newRow("two arguments in order")
            << "k second first" << QStringList{"second", "first"};
        // The first character takes two UTF-16 units, a valid pair, and must come out as one
        // character of four UTF-8 bytes.
        QTest::newRow("beyond the basic plane")
            << "k \U0001F3B2 é" << QStringList{"\U0001F3B2", "é"};
        // An argument that is not valid UTF-16 is emptied as a whole, with its good letters a and
        // b, but it keeps its place. So "next" stays second.
        QTest::newRow("lone high surrogate becomes empty")
            << "k " + QString(lone, 3) + " next" << QStringList{"", "next"};
        // Both halves are present but the low one comes first, so they do not form a pair.
        QTest::newRow("reversed pair becomes empty")
            << "k " + QString(reversed, 2) << QStringList{""};
        // The high surrogate is the last unit. The conversion has to notice that no partner
        // follows, without reading past the end.
        QTest::newRow("high surrogate at the end becomes empty")
            << "k " + QString(trailing, 2) << QStringList{""};
    }
    void entryArguments() {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        // Goes through the splitter so that the list begins with a program name, as it does in a
        // real start.
        const auto split = kavra::host::splitCommandLine(line.toStdU16String());
        QCOMPARE(toList(kavra::host::entryArguments(split)), expected);
    }

    void utf8EncodingMatchesQt() {
        // One character for each UTF-8 length: a takes 1 byte, ß 2, € 3 and the last one 4, ten
        // bytes in all.
        const QString text = QStringLiteral("aß€\U0001F3B2");
        const auto utf8 = utf16ToUtf8(text.toStdU16String());
        QVERIFY(utf8);
        QCOMPARE(QByteArray::fromStdString(*utf8), text.toUtf8());
    }

    // Each number is multiplied by dpi / 96 and cut to a whole number. At 96 the geometry comes
    // out unchanged.
    void scaledGeometry_data() {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("100 %") << 96u << QRect(10, 10, 1280, 720);
        // 10 * 120 / 96 = 12.5 becomes 12, while the size divides evenly: 1280 * 1.25 = 1600.
        QTest::newRow("125 % truncates") << 120u << QRect(12, 12, 1600, 900);
        QTest::newRow("150 %") << 144u << QRect(15, 15, 1920, 1080);
        // 10 * 168 / 96 = 17.5 becomes 17.
        QTest::newRow("175 % truncates") << 168u << QRect(17, 17, 2240, 1260);
        // 1280 * 97 / 96 = 1293.3 gives 1293. The height decides between cutting and rounding: 720
        // * 97 / 96 = 727.5 has to give 727, not 728.
        QTest::newRow("odd DPI truncates, never rounds") << 97u << QRect(10, 10, 1293, 727);
    }
    void scaledGeometry() {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, expected);
        const Rect r = kavra::host::scaledGeometry(kWindowOrigin, kWindowSize, dpi);
        QCOMPARE(QRect(r.origin.x, r.origin.y, int(r.size.width), int(r.size.height)), expected);
    }

    void titleBarTheme_data() {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("expected");  // -1 unchanged, 1 dark, 0 light
        QTest::newRow("0 asks for dark") << true << 0u << 1;
        QTest::newRow("1 asks for light") << true << 1u << 0;
        QTest::newRow("other values are light") << true << 2u << 0;
        QTest::newRow("unreadable changes nothing") << false << 0u << -1;
    }
    void titleBarTheme() {
        QFETCH(bool, readable);
        QFETCH(uint, value);
        QFETCH(int, expected);
        // An unreadable setting is passed as nullopt. It must not be mistaken for 0, which would
        // switch to dark.
        const auto dark =
            darkTitleBarFor(readable ? std::optional<std::uint32_t>(value) : std::nullopt);
        // Folds the three outcomes into one number, so "leave it as it is" gets -1 and cannot be
        // confused with light.
        QCOMPARE(dark ? int(*dark) : -1, expected);
    }

    // The controller is asked first, and its answer 7 ends the handling. Only a message it leaves
    // alone reaches the step for its kind.
    void messageOrder_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hasController");
        QTest::addColumn<bool>("controllerHandles");
        QTest::addColumn<bool>("quitOnClose");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<qlonglong>("result");
        const int destroy = int(MessageKind::Destroy);
        QTest::newRow("controller handles it: nothing else runs")
            << int(MessageKind::Size) << true << true << true << QStringList{"controller"} << 7LL;
        QTest::newRow("controller handles a font change: no reload")
            << int(MessageKind::FontChange) << true << true << true << QStringList{"controller"}
            << 7LL;
        // A font change does its own work and is still passed on, so its result is the default's
        // 42. The other kinds with a step of their own return 0.
        QTest::newRow("font change reloads, then default")
            << int(MessageKind::FontChange) << true << false << true
            << QStringList{"controller", "reload fonts", "default"} << 42LL;
        // The handle is forgotten before the destroy hook runs, and the quit message comes last
        // with exit code 0.
        QTest::newRow("destroy with quit-on-close")
            << destroy << true << false << true
            << QStringList{"controller", "forget handle", "on destroy", "quit 0"} << 0LL;
        QTest::newRow("destroy without quit-on-close")
            << destroy << true << false << false
            << QStringList{"controller", "forget handle", "on destroy"} << 0LL;
        // The numbers are those of the suggested rectangle set in the test method; nothing is
        // computed from the new DPI here.
        QTest::newRow("DPI changed moves to the suggestion")
            << int(MessageKind::DpiChanged) << true << false << true
            << QStringList{"controller", "move 3,4 300x200"} << 0LL;
        QTest::newRow("size fits the child") << int(MessageKind::Size) << true << false << true
                                             << QStringList{"controller", "fit child"} << 0LL;
        QTest::newRow("activate focuses the child")
            << int(MessageKind::Activate) << true << false << true
            << QStringList{"controller", "focus child"} << 0LL;
        QTest::newRow("colour scheme updates the theme")
            << int(MessageKind::ColorSchemeChanged) << true << false << true
            << QStringList{"controller", "theme"} << 0LL;
        QTest::newRow("other goes to the default")
            << int(MessageKind::Other) << true << false << true
            << QStringList{"controller", "default"} << 42LL;
        // Without a controller the log has no "controller" entry, and the message still gets its
        // usual step.
        QTest::newRow("no controller yet: straight to the table")
            << int(MessageKind::Size) << false << false << true << QStringList{"fit child"} << 0LL;
    }
    void messageOrder() {
        QFETCH(int, kind);
        QFETCH(bool, hasController);
        QFETCH(bool, controllerHandles);
        QFETCH(bool, quitOnClose);
        QFETCH(QStringList, calls);
        QFETCH(qlonglong, result);
        RecordingWindow window;
        window.hasController = hasController;
        if (controllerHandles) window.controllerResult = 7;
        window.quit = quitOnClose;
        Message m;
        // The kind travels through the data table as an int and is turned back into the
        // enumeration here.
        m.kind = MessageKind(kind);
        // Filled in for every row, but only the row for a DPI change shows it in its calls.
        m.suggested = Rect{{3, 4}, {300, 200}};
        QCOMPARE(qlonglong(handleMessage(window, m)), result);
        QCOMPARE(window.calls, calls);
    }

    // The window appears only after the first frame; plug-ins go in their order, each with the
    // registrar for its own name.
    void startRegistersPluginsAndShowsOnTheFirstFrame() {
        FakeEngine engine;
        FakeSurface surface;
        // The surface, the plug-ins and the engine write to one list, so their order relative to
        // each other can be checked.
        surface.log = &engine.calls;
        pluginLog = &engine.calls;
        pluginEngine = &engine;
        std::ostringstream err;
        const auto running = startEngineInWindow(engine, ProjectSettings{}, surface, kPlugins, err);
        QCOMPARE(running.engine, &engine.engineToken);
        QCOMPARE(running.controller, &engine.controllerToken);
        QCOMPARE(surface.child, &engine.viewToken);
        // The frame callback has to be set before the redraw is asked for; otherwise the first
        // frame could pass unnoticed and the window would stay hidden.
        QCOMPARE(engine.calls,
                 (QStringList{"create engine", "create controller 1920x1080", "plugin audio",
                              "plugin net", "plugin tts", "plugin screen", "plugin wm", "embed",
                              "set next frame", "redraw"}));
        QVERIFY(!surface.shown);
        QVERIFY(engine.nextFrame);
        // Plays the part of the engine when its first frame is ready.
        engine.nextFrame();
        QVERIFY(surface.shown);
        QVERIFY(err.str().empty());
    }

    void startFailure_data() {
        QTest::addColumn<bool>("engineFails");
        QTest::addColumn<QStringList>("calls");
        // Without an engine no view controller is asked for.
        QTest::newRow("no engine") << true << QStringList{"create engine"};
        QTest::newRow("no view controller")
            << false << QStringList{"create engine", "create controller 1920x1080"};
    }
    void startFailure() {
        QFETCH(bool, engineFails);
        QFETCH(QStringList, calls);
        FakeEngine engine;
        engine.engineFails = engineFails;
        // Set in both rows. It makes no difference in the first one, where the start ends at the
        // engine.
        engine.controllerFails = true;
        FakeSurface surface;
        surface.log = &engine.calls;
        pluginLog = &engine.calls;
        pluginEngine = &engine;
        std::ostringstream err;
        const auto running = startEngineInWindow(engine, ProjectSettings{}, surface, kPlugins, err);
        // The caller gets no handle after either failure, so both can be recognised the same way.
        QVERIFY(!running.engine && !running.controller);
        // Both failures report the same text, also when it was the engine that could not be
        // created.
        QCOMPARE(err.str(), std::string("Failed to create view controller.\n"));
        QCOMPARE(engine.calls, calls);  // no plug-in, no show
        QVERIFY(!surface.shown);
    }

    void runHost_data() {
        QTest::addColumn<bool>("windowFails");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("calls");
        const QString window = QStringLiteral("window Kavra 10,10 1280x720");
        // The 1 after "quit on close" is the bool printed as a number. COM is switched off only
        // after the loop has ended.
        QTest::newRow("quit on close ends with 0")
            << false << 0
            << QStringList{"console", "com on", window, "quit on close 1", "loop", "com off"};
        // COM is switched off on this way out too, while the quit setting and the loop are
        // skipped.
        QTest::newRow("failed window exits 1 without a loop")
            << true << 1 << QStringList{"console", "com on", window, "com off"};
    }
    void runHost() {
        QFETCH(bool, windowFails);
        QFETCH(int, exitCode);
        QFETCH(QStringList, calls);
        FakeProcess process;
        process.windowFails = windowFails;
        // The program name is part of the list and must not turn up among the entry arguments.
        process.arguments = kavra::host::splitCommandLine(u"C:\\k\\kavra.exe first second");
        QCOMPARE(kavra::host::runHost(process, "app.so"), exitCode);
        QCOMPARE(process.calls, calls);
        // Holds in the failing row as well, since the project is complete before the window is
        // created.
        QCOMPARE(toList(process.project.entryArguments), (QStringList{"first", "second"}));
        QCOMPARE(process.project.appLibraryPath, std::filesystem::path("/opt/kavra/data/app.so"));
    }
};

// The fakes stand in for windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestHostCore)
#include "test_host_core.moc"
