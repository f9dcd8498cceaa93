#include "ui/paint/turn_span.h"

#include "ui/paint/pixel_blend.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KAVRA_TURN_SPAN_AVX2 1
#endif

namespace kavra::paint {

namespace {

// Forced inline: it is the inner loop's body, and a call per pixel costs more than the pixel.
[[gnu::always_inline]] inline void put(quint32* out, const quint32* below, int ox, int x,
                                       quint32 px) {
    if (px >= 0xFF000000u) [[likely]]
        out[x] = px;
    else
        out[x] = over(px, below != nullptr ? below[x - ox] : out[x]);
}

[[gnu::always_inline]] inline void put(const TurnSpan& s, int x, quint32 px) {
    put(s.out, s.below, s.ox, x, px);
}

// A block's sample on its four pixels.
[[gnu::always_inline]] inline void putBlock(const TurnSpan& s, quint32* out2, const quint32* below2,
                                            int x, quint32 px) {
    put(s, x, px);
    put(s, x + 1, px);
    put(out2, below2, s.ox, x, px);
    put(out2, below2, s.ox, x + 1, px);
}

// A sample's pixels: one, or a 2x2 block's four over the two rows.
template <bool Blocks>
[[gnu::always_inline]] inline void putSample(const TurnSpan& s, quint32* out2,
                                             const quint32* below2, int x, quint32 px) {
    if constexpr (Blocks)
        putBlock(s, out2, below2, x, px);
    else
        put(s, x, px);
}

// The run a sample at a time from x on, with the samples' positions at (fx, fy).
template <bool Blocks>
void turnScalarFrom(const TurnSpan& s, quint32* out2, const quint32* below2, int x, qint32 fx,
                    qint32 fy) {
    for (; x < s.x1; x += Blocks ? 2 : 1) {
        putSample<Blocks>(s, out2, below2, x, s.face[(fy >> 16) * s.faceStride + (fx >> 16)]);
        fx += s.stepX;
        fy += s.stepY;
    }
}

#ifdef KAVRA_TURN_SPAN_AVX2
// A row of a large face turns in well under half the time of the sample-at-a-time loop: the
// positions of eight samples come from two vector adds and their reads are one gathering load,
// where the scalar loop spends a dozen instructions on each sample. Blocks double each sample
// across the block's width and store sixteen pixels on each of the two rows.
template <bool Blocks>
[[gnu::target("avx2")]] void turnAvx2(const TurnSpan& s, quint32* out2, const quint32* below2) {
    constexpr int kWidth = Blocks ? 2 : 1;  // pixels a sample covers on a row
    constexpr int kPixels = 8 * kWidth;     // pixels a vector of samples covers on a row
    int x = s.x0;
    if (s.x1 - x >= kPixels) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(s.fx),
                                      _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.stepX)));
        __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(s.fy),
                                      _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.stepY)));
        const __m256i stepX8 = _mm256_set1_epi32(s.stepX * 8);
        const __m256i stepY8 = _mm256_set1_epi32(s.stepY * 8);
        const __m256i stride = _mm256_set1_epi32(static_cast<int>(s.faceStride));
        const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        const auto* face = reinterpret_cast<const int*>(s.face);
        for (; x + kPixels <= s.x1; x += kPixels) {
            const __m256i at = _mm256_add_epi32(
                _mm256_mullo_epi32(_mm256_srai_epi32(vy, 16), stride), _mm256_srai_epi32(vx, 16));
            const __m256i px = _mm256_i32gather_epi32(face, at, 4);
            vx = _mm256_add_epi32(vx, stepX8);
            vy = _mm256_add_epi32(vy, stepY8);
            // Opaque pixels have all of the alpha byte's bits and replace what is there; where
            // any of the eight is translucent (the rim's few) the eight go one by one. One test
            // of all eight alpha bytes at once: this runs for every eight samples.
            if (!_mm256_testc_si256(px, opaque)) [[unlikely]] {
                alignas(32) quint32 lanePx[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(lanePx), px);
                for (int i = 0; i < 8; ++i)
                    putSample<Blocks>(s, out2, below2, x + kWidth * i, lanePx[i]);
                continue;
            }
            if constexpr (Blocks) {
                const __m256i lo =
                    _mm256_permutevar8x32_epi32(px, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
                const __m256i hi =
                    _mm256_permutevar8x32_epi32(px, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7));
                for (quint32* out : {s.out, out2}) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), lo);
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), hi);
                }
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.out + x), px);
            }
        }
    }
    const int samples = (x - s.x0) / kWidth;
    turnScalarFrom<Blocks>(s, out2, below2, x, s.fx + samples * s.stepX, s.fy + samples * s.stepY);
}

#endif

}  // namespace

void turnSpanScalar(const TurnSpan& s) {
    turnScalarFrom<false>(s, nullptr, nullptr, s.x0, s.fx, s.fy);
}

void turnSpan(const TurnSpan& s) {
#ifdef KAVRA_TURN_SPAN_AVX2
    if (turnSpanVectorised()) return turnAvx2<false>(s, nullptr, nullptr);
#endif
    turnSpanScalar(s);
}

void turnBlocksScalar(const TurnSpan& s, quint32* out2, const quint32* below2) {
    turnScalarFrom<true>(s, out2, below2, s.x0, s.fx, s.fy);
}

void turnBlocks(const TurnSpan& s, quint32* out2, const quint32* below2) {
#ifdef KAVRA_TURN_SPAN_AVX2
    if (turnSpanVectorised()) return turnAvx2<true>(s, out2, below2);
#endif
    turnBlocksScalar(s, out2, below2);
}

bool turnSpanVectorised() {
#ifdef KAVRA_TURN_SPAN_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

}  // namespace kavra::paint
