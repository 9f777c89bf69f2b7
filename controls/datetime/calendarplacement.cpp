#include "controls/datetime/calendarplacement.h"

#include "controls/datetime/calendarpopup.h"

#include <algorithm>

namespace tabulon {

QPoint calendarPlacement(const QRect& field, const QRect& screen)
{
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    const int fieldRight = field.x() + field.width();
    const int fieldBottom = field.y() + field.height();

    int x = field.x();
    if (field.x() + 选择日期::kPopupWidth > screenRight)
        x = fieldRight - 选择日期::kPopupWidth;
    // Below the field when the whole pop-up fits there, so that it never hangs over the
    // bottom edge by the field's height.
    int y = fieldBottom;
    if (fieldBottom + 选择日期::kPopupHeight > screenBottom)
        y = field.y() - 选择日期::kPopupHeight;
    return QPoint(std::max(x, screen.x()), std::max(y, screen.y()));
}

} // namespace tabulon
