#include "ui/paint/turn_span.h"

#include "ui/paint/pixel_blend.h"

#include <algorithm>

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

// a + (b - a) w / 256 on each channel of two premultiplied pixels, w from 0 to 255. Each
// channel's product stays within its 16 bits, so the vector form computes the same per lane.
[[gnu::always_inline]] inline quint32 mix(quint32 a, quint32 b, quint32 w) {
    constexpr quint32 kRb = 0x00FF00FFu;
    const quint32 keep = 256 - w;
    const quint32 rb = (((a & kRb) * keep + (b & kRb) * w) >> 8) & kRb;
    const quint32 ag = (((a >> 8) & kRb) * keep + ((b >> 8) & kRb) * w) & ~kRb;
    return rb | ag;
}

// The face's four pixels around (fx, fy), weighted by nearness. Pixel i's centre lies at
// i + 0.5, so the sample's left and upper neighbours are at floor of the position less a half.
[[gnu::always_inline]] inline quint32 smoothAt(const TurnSpan& s, qint32 fx, qint32 fy) {
    const qint32 gx = fx - 0x8000, gy = fy - 0x8000;
    const auto clampedTo = [&](qint32 i) { return std::clamp(i, 0, s.faceSide - 1); };
    const qint32 x0 = clampedTo(gx >> 16), x1 = x0 + 1;
    const qint32 y0 = clampedTo(gy >> 16), y1 = clampedTo((gy >> 16) + 1);
    const quint32 wx = (static_cast<quint32>(gx) >> 8) & 0xFF;
    const quint32 wy = (static_cast<quint32>(gy) >> 8) & 0xFF;
    const quint32* r0 = s.face + y0 * s.faceStride;
    const quint32* r1 = s.face + y1 * s.faceStride;
    return mix(mix(r0[x0], r0[x1], wx), mix(r1[x0], r1[x1], wx), wy);
}

void turnSmoothFrom(const TurnSpan& s, int x, qint32 fx, qint32 fy) {
    for (; x < s.x1; ++x) {
        put(s, x, smoothAt(s, fx, fy));
        fx += s.stepX;
        fy += s.stepY;
    }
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
            // any of the eight is translucent (the rim's few) the eight go one by one.
            const __m256i solid = _mm256_cmpeq_epi32(_mm256_and_si256(px, opaque), opaque);
            if (_mm256_movemask_epi8(solid) != -1) [[unlikely]] {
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

// The vector form's pieces, each the scalar form's step on eight lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i clampedTo(__m256i i, __m256i last) {
    return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
}

// A position's weight (its fraction's upper byte) in both sixteen-bit halves of its lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i weightOf(__m256i g) {
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(g, 8), _mm256_set1_epi32(0xFF));
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i mix8(__m256i a, __m256i b, __m256i w) {
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    const __m256i rbMask = _mm256_set1_epi32(0x00FF00FF);
    const __m256i rb =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, rbMask), keep),
                                           _mm256_mullo_epi16(_mm256_and_si256(b, rbMask), w)),
                          8);
    const __m256i ag =
        _mm256_and_si256(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), keep),
                                          _mm256_mullo_epi16(_mm256_srli_epi16(b, 8), w)),
                         _mm256_set1_epi32(static_cast<int>(0xFF00FF00u)));
    return _mm256_or_si256(rb, ag);
}

// The pixels at eight positions and their right-hand neighbours: each pair is one 64-bit
// read, four to a gathering load, then parted into the left pixels and the right ones.
struct Pairs {
    __m256i left, right;
};
[[gnu::target("avx2"), gnu::always_inline]] inline Pairs pairsAt(const int* face, __m256i at) {
    const auto* base = reinterpret_cast<const long long*>(face);
    const __m256i low = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(at), 4);
    const __m256i high = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(at, 1), 4);
    // Each half: its four left pixels, then its four right ones.
    const __m256i parted = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i a = _mm256_permutevar8x32_epi32(low, parted);
    const __m256i b = _mm256_permutevar8x32_epi32(high, parted);
    return {_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31)};
}

// Eight pixels at a time: the four neighbours of eight samples are four gathering loads of
// pairs, and the weighting is done on the sixteen-bit halves of each lane, as the scalar form
// does it.
[[gnu::target("avx2")]] void turnSmoothAvx2(const TurnSpan& s) {
    int x = s.x0;
    if (s.x1 - x >= 8) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i half = _mm256_set1_epi32(0x8000);
        __m256i vx = _mm256_sub_epi32(
            _mm256_add_epi32(_mm256_set1_epi32(s.fx),
                             _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.stepX))),
            half);
        __m256i vy = _mm256_sub_epi32(
            _mm256_add_epi32(_mm256_set1_epi32(s.fy),
                             _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s.stepY))),
            half);
        const __m256i stepX8 = _mm256_set1_epi32(s.stepX * 8);
        const __m256i stepY8 = _mm256_set1_epi32(s.stepY * 8);
        const __m256i stride = _mm256_set1_epi32(static_cast<int>(s.faceStride));
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i last = _mm256_set1_epi32(s.faceSide - 1);
        const auto* face = reinterpret_cast<const int*>(s.face);
        const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 8 <= s.x1; x += 8) {
            const __m256i ix = _mm256_srai_epi32(vx, 16), iy = _mm256_srai_epi32(vy, 16);
            const __m256i x0 = clampedTo(ix, last);
            const __m256i r0 = _mm256_mullo_epi32(clampedTo(iy, last), stride);
            const __m256i r1 =
                _mm256_mullo_epi32(clampedTo(_mm256_add_epi32(iy, one), last), stride);
            const __m256i wx = weightOf(vx), wy = weightOf(vy);
            const auto [topLeft, topRight] = pairsAt(face, _mm256_add_epi32(r0, x0));
            const auto [bottomLeft, bottomRight] = pairsAt(face, _mm256_add_epi32(r1, x0));
            const __m256i top = mix8(topLeft, topRight, wx);
            const __m256i bottom = mix8(bottomLeft, bottomRight, wx);
            const __m256i px = mix8(top, bottom, wy);
            vx = _mm256_add_epi32(vx, stepX8);
            vy = _mm256_add_epi32(vy, stepY8);
            const __m256i solid = _mm256_cmpeq_epi32(_mm256_and_si256(px, opaque), opaque);
            if (_mm256_movemask_epi8(solid) == -1) [[likely]] {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.out + x), px);
                continue;
            }
            alignas(32) quint32 lanePx[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanePx), px);
            for (int i = 0; i < 8; ++i) put(s, x + i, lanePx[i]);
        }
    }
    const int samples = x - s.x0;
    turnSmoothFrom(s, x, s.fx + samples * s.stepX, s.fy + samples * s.stepY);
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

void turnSmoothScalar(const TurnSpan& s) {
    turnSmoothFrom(s, s.x0, s.fx, s.fy);
}

void turnSmooth(const TurnSpan& s) {
#ifdef KAVRA_TURN_SPAN_AVX2
    if (turnSpanVectorised()) return turnSmoothAvx2(s);
#endif
    turnSmoothScalar(s);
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
