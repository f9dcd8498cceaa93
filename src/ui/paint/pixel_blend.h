#pragma once

#include <QtGlobal>

namespace kavra::paint {

// A premultiplied ARGB32 pixel over another (source-over), for loops that write pixels
// themselves instead of through a painter.
inline quint32 over(quint32 src, quint32 dst) {
    const quint32 keep = 255 - (src >> 24);
    quint32 rb = (dst & 0x00FF00FFu) * keep;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    quint32 ag = ((dst >> 8) & 0x00FF00FFu) * keep;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return src + (rb | ag);
}

}  // namespace kavra::paint
