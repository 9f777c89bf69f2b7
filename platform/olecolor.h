#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

// An OLE colour: 0x00BBGGRR for a plain colour; any other high byte makes the low byte a
// system colour index (0x8000000F is the button face).
using OleColor = std::uint32_t;

constexpr OleColor rgbColor(int red, int green, int blue)
{
    return static_cast<OleColor>(red & 0xFF) | static_cast<OleColor>(green & 0xFF) << 8 |
           static_cast<OleColor>(blue & 0xFF) << 16;
}

// The present value of a system colour (indexes 0 to 30, the classic table: 5 window,
// 8 window text, 13 highlight, 15 button face, 16 button shadow, 20 button highlight ...).
// While a GUI application runs the values come from its palette, so they follow the
// user's theme; without one they are the classic defaults. Unknown indexes are black.
QColor systemColor(int index);

// The colour resolved to red-green-blue, as 0x00BBGGRR.
OleColor resolveOleColor(OleColor colour);

// The colour resolved, as Qt sees it.
QColor toQColor(OleColor colour);
QRgb toQRgb(OleColor colour); // 0xFFRRGGBB

} // namespace platform
