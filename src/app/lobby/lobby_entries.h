#pragma once

namespace kavra {

// The lobby's own pages that it opens by entry rather than by route name (Features::open). The
// features that supply them register entries under these names; a missing one opens the "No Route
// Found!" page in its place, so a tap is never silently lost.
inline constexpr char kPointTransferHistoryPage[] = "PointTransferHistoryPage";  // "Point History"
inline constexpr char kPointTransferPage[] = "PointTransferPage";                // "Point Transfer"

}  // namespace kavra
