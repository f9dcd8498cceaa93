#pragma once

#include <QString>

namespace kavra::assets {

// The folder that holds "assets/...": $KAVRA_ASSETS_DIR, else "data/assets" or "assets" beside
// the program, else the source tree the program was built from.
QString root();
void setRoot(const QString& dir);  // for tests and the host's --assets option

// Resolves an application asset path such as "assets/bg/close_bg.png" (or one already without
// the leading "assets/") to a file path. Paths that try to climb out of the folder resolve to
// nothing, so asset names that come from outside can never read other files.
QString resolve(const QString& assetPath);
bool exists(const QString& assetPath);

}  // namespace kavra::assets
