// The program's system-specific steps on Linux: the standard streams are already there, there
// is no COM, and the window manager draws the title bar (the window has none).
#include "host/native_process.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QStringList>

namespace kavra::host::native {

void setUpConsole(EmbeddingApi&) {}
void initializeCom() {}
void uninitializeCom() {}

std::vector<std::u16string> rawArguments() {
    std::vector<std::u16string> out;
    for (const QString& a : QCoreApplication::arguments()) out.push_back(a.toStdU16String());
    return out;
}

std::unique_ptr<QAbstractNativeEventFilter> followSystemLook(QWidget&, std::function<void()>) {
    return nullptr;
}

}  // namespace kavra::host::native
