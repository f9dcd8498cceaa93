// The heap policy the program sets first thing: a large block stays on a mapping of its own
// even after a larger one was freed, so freeing it hands its pages back.
#include "platform/heap_policy.h"

#include <QTest>
#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

// Seen from outside, so that the compiler cannot drop a block that is freed unread.
void* volatile seen = nullptr;

void* touched(size_t bytes) {
    void* p = std::malloc(bytes);
    if (p != nullptr) std::memset(p, 0x5A, bytes);
    seen = p;
    return p;
}

}  // namespace

class TestPlatformHeap : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
#ifndef __GLIBC__
        QSKIP("the policy is glibc's");
#endif
        if (kOwnAllocator) QSKIP("the sanitizer brings an allocator of its own");
        kavra::platform::keepLargeBlocksApart();
    }

    void blocksAfterALargerFreedOneAreMappedApart_data() {
        QTest::addColumn<int>("freedKib");
        QTest::addColumn<int>("nextKib");
        QTest::addColumn<bool>("apart");
        // A freed full-screen picture (1920x1080, 32 bits) would raise glibc's own threshold
        // to its size, and every smaller picture after it would settle in the main heap.
        QTest::newRow("picture after a full screen") << 8100 << 2400 << true;
        QTest::newRow("layer after a layer") << 3600 << 3600 << true;
        QTest::newRow("at the threshold")
            << 4096 << kavra::platform::kOwnMappingFromBytes / 1024 << true;
        QTest::newRow("a frame's block stays in the heap") << 4096 << 600 << false;
        QTest::newRow("small block stays in the heap") << 4096 << 16 << false;
    }
    void blocksAfterALargerFreedOneAreMappedApart() {
#ifdef __GLIBC__
        QFETCH(int, freedKib);
        QFETCH(int, nextKib);
        QFETCH(bool, apart);
        std::free(touched(size_t(freedKib) * 1024));
        const size_t before = mallinfo2().hblkhd;
        void* next = touched(size_t(nextKib) * 1024);
        QVERIFY(next != nullptr);
        const size_t mapped = mallinfo2().hblkhd - before;
        std::free(next);
        QCOMPARE(mapped >= size_t(nextKib) * 1024, apart);
        // Freed, its mapping is gone again.
        QCOMPARE(mallinfo2().hblkhd, before);
#endif
    }
};

QTEST_GUILESS_MAIN(TestPlatformHeap)
#include "test_platform_heap.moc"
