#pragma once

#include <Qt>
#include <cstdint>

namespace platform {

// The key codes and shift states the controls' KeyDown and KeyUp events carry: the
// platform's virtual-key numbers (Enter 13, Esc 27, Space 32, Left 37, Up 38, Right 39,
// Down 40, letters 65–90 ...) and Shift 1, Ctrl 2, Alt 4.
inline constexpr std::int16_t KeyEnter = 13;
inline constexpr std::int16_t KeyEscape = 27;
inline constexpr std::int16_t ShiftMask = 1;
inline constexpr std::int16_t CtrlMask = 2;
inline constexpr std::int16_t AltMask = 4;

// The key code of a Qt key (keypad digits and operators by the keypad modifier); 0 for a
// key without one.
std::int16_t keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);
std::int16_t shiftStateOf(Qt::KeyboardModifiers modifiers);

} // namespace platform
