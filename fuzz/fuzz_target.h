#pragma once

// What every fuzz target shares: the entry point libFuzzer (or the smoke driver) calls and a
// check that stops the run with a message. Light on purpose: the smoke driver includes it too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kavra::fuzz {

// Checks stay on in release builds: a broken invariant must stop the run whatever the build.
[[noreturn]] inline void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kavra::fuzz

#define KAVRA_FUZZ_CHECK(condition)                                            \
    do {                                                                       \
        if (!(condition)) ::kavra::fuzz::fail(__FILE__, __LINE__, #condition); \
    } while (false)
