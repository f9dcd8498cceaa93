// The settings file: the input is the INI file's bytes, written to a file and read by
// Settings::applyIni as at start-up.

#include "app/shell/settings.h"
#include "fuzz_target.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

using kavra::Settings;

namespace {

std::unique_ptr<QTemporaryDir> g_dir;
quint64 g_count = 0;

// The defaults stand until a file names a server address that is absolute http(s).
bool acceptableServer(const QString& text, const QString& fallback) {
    if (text == fallback) return true;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

// Qt reads typed INI values ("@Variant(...)") by trusting the length inside them and asks for up
// to gigabytes. Outside the sanitizer that costs nothing: the memory is never touched, or the
// allocation fails and Qt gives up on the value. Under AddressSanitizer the same request costs
// gigabytes of resident memory and stops the run. The sanitizer's allocator is told to fail such
// requests the way the system's does.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every rejected value is logged; a run prints nothing but what stops it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // The program reads its settings once its QApplication runs, and typed INI values may hold
    // pictures, icons and other types that cannot exist without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_settings_ini";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process, as the program's does
    // A RAM-backed folder where there is one: a run rewrites its file millions of times.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    g_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kavra-fuzz-ini-XXXXXX"));
    KAVRA_FUZZ_CHECK(g_dir->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One file name for every run, so that the settings reader's cache of parsed files keeps
    // one entry instead of growing by one per run. That cache trusts a file whose size and
    // modification time it has seen, so each run stamps the file with a time of its own.
    const QString path = g_dir->filePath(QStringLiteral("kavra.ini"));
    {
        QFile file(path);
        KAVRA_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        KAVRA_FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) ==
                         qint64(size));
        KAVRA_FUZZ_CHECK(file.setFileTime(QDateTime::fromMSecsSinceEpoch(qint64(++g_count) * 1000),
                                          QFileDevice::FileModificationTime));
    }
    const Settings defaults;
    Settings settings;
    settings.applyIni(path);
    KAVRA_FUZZ_CHECK(acceptableServer(settings.restBaseUrl, defaults.restBaseUrl));
    KAVRA_FUZZ_CHECK(acceptableServer(settings.liveUrl, defaults.liveUrl));
    KAVRA_FUZZ_CHECK(settings.probeTimeoutMs > 0);

    // What the program derives from the settings right after reading them.
    KAVRA_FUZZ_CHECK(settings.endpoint(QStringLiteral("login")).startsWith(settings.restBaseUrl));
    // Whatever the base, a user id stays the last part of the path.
    KAVRA_FUZZ_CHECK(settings.userEndpoint(QStringLiteral("profile/"), QStringLiteral("a/b?c"))
                         .endsWith(QStringLiteral("profile/a%2Fb%3Fc")));
    (void)settings.probeHostPort();
    return 0;
}
