#include "controls/grid/tabulon.h"

#include "platform/automationerror.h"

using platform::AutomationError;
using platform::ErrorKind;

namespace tabulon {

void Tabulon::Refresh()
{
    // The window keeps its last picture while a validation message is up and while
    // there is no row or no column to draw.
    if (holdRepaint_ || rows_ < 1 || cols_ < 1)
        return;
    layoutStep(false);
    if (!table_.exists())
        throw AutomationError(ErrorKind::OutOfRange);
    // Cells are blended with CollAlpha as one byte of opacity.
    if (collAlpha_ < 0 || collAlpha_ > 255)
        throw AutomationError(ErrorKind::Overflow);
}

} // namespace tabulon
