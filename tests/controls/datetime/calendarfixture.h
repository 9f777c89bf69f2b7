#pragma once

#include "controls/datetime/calendarpopup.h"

#include <QPoint>

// The centre of day `n` on the day grid, in its pixels; (-1, -1) when no cell holds it.
inline QPoint dayCentre(const tabulon::选择日期& calendar, int n)
{
    const tabulon::CalendarMonth& cells = calendar.DayCells();
    for (int r = 1; r < cells.rowCount(); ++r) {
        for (int c = 1; c <= 7; ++c) {
            if (cells.day(c, r) == n)
                return QPoint((c - 1) * calendar.cellWidth() / 15 + calendar.cellWidth() / 30,
                              r * calendar.cellHeight() / 15 + calendar.cellHeight() / 30);
        }
    }
    return QPoint(-1, -1);
}
