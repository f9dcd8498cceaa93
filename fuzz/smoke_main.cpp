// A stand-in for libFuzzer's own main(), so that every fuzz target also builds with g++ as a
// plain program: it runs the target over each seed file and then over a fixed number of
// pseudo-random mutations of them. The mutations depend only on the seeds and the iteration
// number, so a failure in CI happens again on every machine.
//
// Usage: fuzz_smoke_<target> [--mutations N] <file or folder>...
// Files are run as they are; a folder's files are run in name order, then mutated. A failing
// input is written to "smoke-failure-<target>.bin" in the working folder, to run again alone.

#include "fuzz_target.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being run, for the signal handler.
const Bytes* g_current = nullptr;
std::string g_failurePath;

void writeCurrentInput(int) {
    static const char kNote[] = "fuzz smoke: the failing input was written to ";
    if (g_current && !g_failurePath.empty()) {
        const int fd = ::open(g_failurePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] auto w = ::write(fd, g_current->data(), g_current->size());
            ::close(fd);
            w = ::write(2, kNote, sizeof kNote - 1);
            w = ::write(2, g_failurePath.c_str(), g_failurePath.size());
            w = ::write(2, "\n", 1);
        }
    }
}

void onFatalSignal(int sig) {
    writeCurrentInput(sig);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void run(const Bytes& input) {
    g_current = &input;
    // An empty vector's data() may be null; libFuzzer always passes a valid pointer.
    static const std::uint8_t kNone = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &kNone : input.data(), input.size());
    g_current = nullptr;
}

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state_;
};

// Fragments that move the decoders into their interesting branches: JSON punctuation and
// literals, numbers at the edges of the integer and double ranges, the polling record separator,
// packet prefixes, INI syntax and bytes that are not UTF-8.
const std::vector<std::string> kTokens = {
    "{",
    "}",
    "[",
    "]",
    // Past the nesting bound in one step.
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
    "{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":",
    ",",
    ":",
    "\"",
    "\\",
    "\\u0000",
    "\\ud800",
    "null",
    "true",
    "false",
    "0",
    "-1",
    "1.5",
    "1e308",
    "-0.0",
    "2147483648",
    "-2147483649",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "18446744073709551616",
    "922337203685477.5807",
    "\x1e",
    "40",
    "42",
    "/admin,",
    "b",
    "\n",
    "=",
    "[General]\n",
    "@Variant(",
    "@ByteArray(",
    "\xff",
    "\xc3\xa9",
    "\xed\xa0\x80",
};

Bytes mutate(const std::vector<Bytes>& seeds, std::size_t iteration) {
    Random random(0x6b61767261ULL ^ (iteration * 0x100000001b3ULL));
    Bytes out = seeds[random.below(seeds.size())];
    const std::size_t steps = 1 + random.below(4);
    for (std::size_t s = 0; s < steps; ++s) {
        const std::size_t at = random.below(out.size() + 1);
        switch (random.below(7)) {
            case 0:  // flip one bit
                if (!out.empty())
                    out[random.below(out.size())] ^= std::uint8_t(1u << random.below(8));
                break;
            case 1:  // set one byte
                if (!out.empty()) out[random.below(out.size())] = std::uint8_t(random.next());
                break;
            case 2:  // insert a byte
                out.insert(out.begin() + std::ptrdiff_t(at), std::uint8_t(random.next()));
                break;
            case 3: {  // erase a run
                const std::size_t n =
                    std::min(out.size() - std::min(at, out.size()), 1 + random.below(8));
                out.erase(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + n));
                break;
            }
            case 4: {  // insert a token
                const std::string& t = kTokens[random.below(kTokens.size())];
                out.insert(out.begin() + std::ptrdiff_t(at), t.begin(), t.end());
                break;
            }
            case 5: {  // copy a run of another seed in
                const Bytes& other = seeds[random.below(seeds.size())];
                if (other.empty()) break;
                const std::size_t from = random.below(other.size());
                const std::size_t n =
                    1 + random.below(std::min<std::size_t>(other.size() - from, 64));
                out.insert(out.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(from),
                           other.begin() + std::ptrdiff_t(from + n));
                break;
            }
            case 6:  // cut the end off
                out.resize(at);
                break;
        }
    }
    return out;
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    std::size_t mutations = 20000;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc)
            mutations = std::stoul(argv[++i]);
        else
            paths.emplace_back(arg);
    }
    if (paths.empty()) {
        std::cerr << "usage: " << argv[0] << " [--mutations N] <file or folder>...\n";
        return 2;
    }

    const std::string name = std::filesystem::path(argv[0]).filename().string();
    g_failurePath = std::filesystem::absolute("smoke-failure-" + name + ".bin").string();
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onFatalSignal);

    std::vector<Bytes> seeds;
    std::size_t files = 0;
    for (const auto& path : paths) {
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> entries;
            for (const auto& e : std::filesystem::directory_iterator(path))
                if (e.is_regular_file()) entries.push_back(e.path());
            std::sort(entries.begin(), entries.end());
            for (const auto& e : entries) seeds.push_back(readFile(e));
        } else if (std::filesystem::is_regular_file(path)) {
            run(readFile(path));
            ++files;
        } else {
            std::cerr << name << ": no such file or folder: " << path << "\n";
            return 2;
        }
    }
    for (const Bytes& seed : seeds) run(seed);
    // A folder without seeds is a packaging mistake, not a pass.
    if (files == 0 && seeds.empty()) {
        std::cerr << name << ": no seed inputs found\n";
        return 2;
    }
    if (!seeds.empty())
        for (std::size_t i = 0; i < mutations; ++i) run(mutate(seeds, i));
    std::cout << name << ": " << files + seeds.size() << " seed inputs and "
              << (seeds.empty() ? 0 : mutations) << " mutations passed\n";
    return 0;
}
