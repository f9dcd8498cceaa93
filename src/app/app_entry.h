#pragma once
// The entry that an application library exports for the Qt engine. The program loads the library
// at run time from its data directory and finds one C function in it, which hands back a table of
// operations. Only C types cross, so that the program and the library share no C++ symbols; the
// view crosses as a QWidget pointer, so both must run on the same Qt (the one in the process).

#include <cstdint>

// The application as the library keeps it; the program only passes it back.
struct KavraApp;

// Bumped whenever the table below changes, so that a program never calls through a table of
// another shape.
inline constexpr std::uint32_t kKavraAppEntryVersion = 1;

extern "C" {

struct KavraAppEntry {
    std::uint32_t version;
    // Reads the settings and prepares the services; null when that failed (the library logs
    // why). args holds argCount UTF-8 entry arguments; assetsDir is the data directory's asset
    // folder in UTF-8, used when it exists.
    KavraApp* (*create)(const char* const* args, int argCount, const char* assetsDir);
    // Sets up the native plug-in of this name for the application: 1 when the library knows it,
    // 0 otherwise.
    int (*registerPlugin)(KavraApp* app, const char* name);
    // The root view (a QWidget) at this size, owned by the library; null when it could not be
    // made. The application starts in it once the event loop runs, which is after the program
    // has registered the plug-ins.
    void* (*createView)(KavraApp* app, int width, int height);
    void (*reloadFonts)(KavraApp* app);
    // Ends the application and frees its view and services.
    void (*destroy)(KavraApp* app);
};

// The exported function, by this name.
using KavraAppEntryFunction = const KavraAppEntry* (*)();
}

inline constexpr const char* kKavraAppEntrySymbol = "kavra_app_entry";
