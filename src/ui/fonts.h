#pragma once

#include <QString>
#include <QStringList>

namespace kavra::fonts {

// Loads the bundled font files listed in assets/fonts/fonts.json and makes each one answer to
// the family name the screens use ("roboto", "lora_bold", "Aclonica", ...). Returns the names
// registered; a missing or broken file is skipped with a diagnostic.
QStringList registerBundledFonts();

}  // namespace kavra::fonts
