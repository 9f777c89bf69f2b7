#pragma once

#include "platform/dispatch.h"

// The date/time field's members by number. The control is private to the library, so
// only the library's own controls bind to these; they still must not change while stored
// forms or callers use them.
namespace tabulon::timetext {

namespace dispid {
using platform::DispId;

// Properties.
inline constexpr DispId Enabled = 0x68030000;    // Boolean
inline constexpr DispId TimeFormat = 0x68030001; // String
inline constexpr DispId Value = 0x68030002;      // String
} // namespace dispid

// Event numbers, with their arguments in order (in-out: read back).
namespace eventid {
using platform::DispId;

inline constexpr DispId KeyDown = 1;    // KeyCode in-out, Shift in-out (Integer): a code of 0 consumes the key
inline constexpr DispId KeyPress = 2;   // KeyAscii in-out (Long, the character's code): 0 drops the character
inline constexpr DispId KeyUp = 3;      // KeyCode in-out, Shift in-out (Integer): a code of 0 consumes the key
inline constexpr DispId Change = 4;     // the calendar closed and its value was taken over
inline constexpr DispId SelectDate = 5; // the calendar is about to open
inline constexpr DispId SelectOver = 6; // the calendar closed
} // namespace eventid

} // namespace tabulon::timetext
