#pragma once

#include <QtGlobal>

namespace kavra::paint {

// One row's run of a turned face, sampled nearest at fixed-point (16.16) face coordinates that
// start at (fx, fy) and grow by (stepX, stepY) a pixel: out[x] for x in [x0, x1) gets the face
// pixel; a translucent one is blended over below[x - ox] (the underlay's row) when `below` is
// given, or else over out[x]. Every sample must fall inside the face.
struct TurnSpan {
    quint32* out;
    const quint32* below;
    int ox;
    int x0, x1;
    qint32 fx, fy, stepX, stepY;
    const quint32* face;
    qsizetype faceStride;  // in pixels
};

// The same run, a pixel at a time: the reference the faster form must match exactly.
void turnSpanScalar(const TurnSpan& s);
// Eight pixels at a time with the processor's gathering loads where it has them (AVX2), the
// scalar form elsewhere; the pixels written are the same either way.
void turnSpan(const TurnSpan& s);

// A run of 2x2 blocks over two rows, one sample each: [x0, x1) (both even) of `s.out` and of
// `out2` (the next row, over `below2`), the samples stepping by (stepX, stepY) a block.
void turnBlocksScalar(const TurnSpan& s, quint32* out2, const quint32* below2);
void turnBlocks(const TurnSpan& s, quint32* out2, const quint32* below2);
// Whether turnSpan has the vector form on this processor.
bool turnSpanVectorised();

}  // namespace kavra::paint
