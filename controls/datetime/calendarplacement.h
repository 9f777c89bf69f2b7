#pragma once

#include <QPoint>
#include <QRect>

namespace tabulon {

// Where the calendar pop-up opens for a date/time field at `field`, on a screen whose
// geometry is `screen` (both in screen pixels): just below the field and left-aligned
// with it; right-aligned with it when the pop-up would cross the screen's right edge;
// above it when the pop-up would cross the bottom edge. Never left of or above the
// screen.
QPoint calendarPlacement(const QRect& field, const QRect& screen);

} // namespace tabulon
