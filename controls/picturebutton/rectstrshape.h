#pragma once

#include <QRegion>
#include <QSize>
#include <QString>
#include <optional>

namespace tabulon {

// The window shape a RectStr text describes for a control of `controlSize` pixels:
//   "#1;x1,y1;x2,y2;w,h"   rounded rectangle with corner ellipses w × h
//   "#2;x1,y1;x2,y2"       ellipse inscribed in the rectangle
//   "#3;x,y;x,y;x,y..."    polygon filled with the winding rule
// Codes are compared without regard to case; coordinates are the whole part of each
// number, in pixels from the control's top-left corner. Nothing (the current shape
// stays) when there are fewer than three fields or the code's number of points is
// wrong; the whole control rectangle for an empty text, an unknown code or a point that
// is not two numbers.
std::optional<QRegion> rectStrRegion(const QString& rectStr, QSize controlSize);

} // namespace tabulon
