#include "controls/grid/tabulon.h"

#include <QScrollBar>
#include <algorithm>

namespace tabulon {

namespace {

// The new position of a bar for a scroll request code: lines and pages move by `line`
// and `page`, the thumb code (low 16 bits 5) carries the position in the high 16 bits.
std::int64_t requestedPosition(const QScrollBar* bar, std::int32_t request, std::int64_t line, std::int64_t page)
{
    const std::int64_t position = bar->value();
    const std::int64_t minimum = bar->minimum();
    const std::int64_t maximum = bar->maximum();
    switch (request) {
    case 0: return std::max(position - line, minimum);
    case 1: return std::min(position + line, maximum);
    case 2: return std::max(position - page, minimum);
    case 3: return std::min(position + page, maximum);
    default: break;
    }
    const auto code = static_cast<std::uint32_t>(request);
    if ((code & 0xffffu) == 5)
        return code >> 16;
    return position;
}

} // namespace

void Tabulon::moveBarTo(QScrollBar* bar, std::int64_t position)
{
    // The bar keeps the position inside its range, so painting never reaches past the
    // last row or column.
    bar->setValue(static_cast<int>(std::clamp<std::int64_t>(position, bar->minimum(), bar->maximum())));
    (bar == layout_.vBar ? layout_.vScrollPos : layout_.hScrollPos) = bar->value();
    Refresh();
}

void Tabulon::VScrollMove(std::int32_t newValue, std::int32_t moveCount)
{
    Q_UNUSED(moveCount);
    moveBarTo(layout_.vBar, requestedPosition(layout_.vBar, newValue, settings_.smallChange, settings_.largeChange));
}

void Tabulon::HScrollMove(std::int32_t newValue, std::int32_t moveCount)
{
    Q_UNUSED(moveCount);
    moveBarTo(layout_.hBar, requestedPosition(layout_.hBar, newValue, std::int64_t{settings_.smallChange} + 9,
                                              std::int64_t{settings_.largeChange} + 10));
}

void Tabulon::ShowSelect()
{
    const std::int64_t first = layout_.vScrollPos;
    const std::int64_t last = first + layout_.visibleRows;
    if (first < currentRow_ && currentRow_ <= last)
        return;
    const std::int64_t wanted =
        currentRow_ > last ? std::int64_t{currentRow_} - layout_.visibleRows : std::int64_t{currentRow_} - 1;
    layout_.vBar->setValue(
        static_cast<int>(std::clamp<std::int64_t>(wanted, layout_.vBar->minimum(), layout_.vBar->maximum())));
    layout_.vScrollPos = layout_.vBar->value();
    Refresh();
}

} // namespace tabulon
