#pragma once

#include "platform/dispatch.h"

// The picture button's members by number. The control is private to the library, so
// only the library's own controls bind to these; they still must not change while
// stored forms or callers use them.
namespace tabulon::picturebutton {

namespace dispid {
using platform::DispId;

// Properties.
inline constexpr DispId Picture = 0x68030000;
inline constexpr DispId FocusPicture = 0x68030001;
inline constexpr DispId FalsePicture = 0x68030002;
inline constexpr DispId MouseMovePicture = 0x68030003;
inline constexpr DispId MouseMoveFocusPicture = 0x68030004;
inline constexpr DispId MouseDownPicture = 0x68030005;
inline constexpr DispId MouseDownFocusPicture = 0x68030006;
inline constexpr DispId AutoMouseDown = 0x68030007;
inline constexpr DispId Enabled = 0x68030008;
inline constexpr DispId RectStr = 0x68030009;

// Methods.
inline constexpr DispId ShowRECT = 0x6003000A;
} // namespace dispid

// Event numbers, with their arguments in order.
namespace eventid {
using platform::DispId;

inline constexpr DispId Click = 1; // no arguments
} // namespace eventid

} // namespace tabulon::picturebutton
