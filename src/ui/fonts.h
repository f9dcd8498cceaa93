#pragma once

#include <QString>
#include <QStringList>

namespace kavra::fonts {

// Loads the bundled font files listed in assets/fonts/fonts.json and makes each one answer to
// the family name the screens use ("roboto", "lora_bold", "Aclonica", ...). Returns the names
// registered; a missing or broken file is skipped with a diagnostic. The application's default
// font becomes the bundled kDefaultFamily, so that no text falls back to a system face.
QStringList registerBundledFonts();

// The family of texts that name none.
inline constexpr const char* kDefaultFamily = "roboto";

}  // namespace kavra::fonts
