#pragma once

namespace toolkit {

// The game draws its text in Liberation Sans (also asked for as Arial) and
// DejaVu Sans. Before the application starts, this gives fontconfig
// a configuration with only those two fonts' folders and the distribution's
// rendering defaults: the system's configuration (some fifty rule files) and
// Qt's listing of every installed font made the intro's first text cost as
// much as the rest of the start. Does nothing when the user set a fontconfig
// configuration of their own, or when either font is missing here; then the
// system's configuration is read as usual.
void useGameFonts();

} // namespace toolkit
