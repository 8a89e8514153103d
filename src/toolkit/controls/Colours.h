#pragma once
#include <QColor>

namespace toolkit {

// Colours several windows share, defined once so that files compiled
// together (unity build) don't define them twice.
inline constexpr QColor Grey(0xE0, 0xE0, 0xE0);
inline constexpr QColor Red(0xFF, 0x00, 0x00);
inline constexpr QColor Blue(0x00, 0x00, 0xFF);
inline constexpr QColor DarkBlue(0x00, 0x00, 0xC0);
inline constexpr QColor PaleYellow(0xFF, 0xFF, 0xC0);

} // namespace toolkit
