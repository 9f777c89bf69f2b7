#pragma once

#include <QImage>

namespace tabulon {

// The four default pictures of a new picture button: a light blue-grey face with a dark
// arrow pointing down, 15 × 18 pixels.
enum class ButtonArt {
    Normal,   // idle and hover
    Focus,    // lighter: the two focus states
    Pressed,  // darker: the two pressed states
    Disabled, // grey
};

inline constexpr int kButtonArtWidth = 15;
inline constexpr int kButtonArtHeight = 18;

// Drawn once per kind and shared afterwards.
QImage buttonArt(ButtonArt kind);

} // namespace tabulon
