// Libraries that the program must refuse as its application library: one that exports something
// else than the entry, and one whose entry table has another version.
#include "app/app_entry.h"

#ifdef KAVRA_STUB_ENTRY_VERSION
namespace {
const KavraAppEntry kEntry{KAVRA_STUB_ENTRY_VERSION, nullptr, nullptr, nullptr, nullptr, nullptr};
}
extern "C" __attribute__((visibility("default"))) const KavraAppEntry* kavra_app_entry() {
    return &kEntry;
}
#else
extern "C" __attribute__((visibility("default"))) int kavra_something_else() {
    return 0;
}
#endif
