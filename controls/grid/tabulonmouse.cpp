/*
 * Turns left presses, releases, moves and double clicks into changes of the current cell, the
 * selection, check marks and column widths, and into drags, selection bands and activation; right
 * releases raise the host's menu. Press, move and release share the pointer_ state: a move with no
 * button arms resizeHot, which turns the next press into a resize; a press on a selected row makes
 * a drag candidate that the next moves act on; movedSinceDown tells a click from a band on
 * release; and activationArmed, set by a press, lets activate run once. Hit tests use the
 * rectangles recorded by the last picture, and every handler runs its work through interact.
 */
#include "controls/grid/tabulon.h"

#include "platform/automationerror.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <optional>

namespace tabulon {

namespace {

// The first rectangle in drawing order that holds `p`, borders included: a point on the
// border between two cells hits the upper or the left one.
std::optional<TabulonHitRect> hitAt(const std::vector<TabulonHitRect>& rects, const QPointF& p)
{
    // Rectangles are recorded in row order while painting, so the earliest match is the upper or
    // left cell of a shared border.
    for (const TabulonHitRect& r : rects) {
        if (r.rect.left <= p.x() && p.x() <= r.rect.right && r.rect.top <= p.y() && p.y() <= r.rect.bottom)
            return r;
    }
    return std::nullopt;
}

int rounded(double coordinate)
{
    return platform::roundToInt32(coordinate);
}

} // namespace

void Tabulon::interact(const std::function<void()>& step)
{
    // Only AutomationError is caught here; any other exception leaves the handler.
    try {
        step();
    } catch (const platform::AutomationError&) {
        // A grid that cannot be painted (no table yet, CollAlpha outside a byte) keeps
        // its last picture; the user's action ends here.
    }
}

bool Tabulon::editorSharesCurrentCell() const
{
    // A shared row or a shared column is enough; the editor does not have to be on the current
    // cell itself.
    return editor_.open && (editor_.row == currentRow_ || editor_.col == currentCol_);
}

void Tabulon::mousePressEvent(QMouseEvent* event)
{
    // Reset for every button, so that any press starts a fresh click-or-band decision for the next
    // release.
    pointer_.movedSinceDown = false;
    if (event->button() != Qt::LeftButton)
        return;
    interact([&] { pressLeft(event->position()); });
}

void Tabulon::pressLeft(const QPointF& pos)
{
    // The press point anchors the selection band and is the reference from which a column border
    // drag measures.
    pointer_.downX = rounded(pos.x());
    pointer_.downY = rounded(pos.y());
    // resizeHot comes from the last button-less move; over a border the press starts a resize and
    // skips hit testing.
    if (pointer_.resizeHot) {
        pointer_.resizing = true;
        return;
    }
    if (layout_.cellRects.empty())
        return;
    const std::optional<TabulonHitRect> hit = hitAt(layout_.cellRects, pos);
    // Outside every cell: an editor that refuses to commit keeps focus and all state; otherwise
    // the current cell, the select point and the editor cell all go to 0, which activate treats as
    // nothing to activate.
    if (!hit) {
        if (editor_.open && !commitEditor(CommitWay::Mouse)) {
            focusEditor();
            return;
        }
        currentRow_ = 0;
        currentCol_ = 0;
        settings_.selectItem = 0;
        settings_.selectCol = 0;
        editor_.row = 0;
        editor_.col = 0;
        return;
    }
    // A cell of a picture painted before the host shrank the table is no cell any more.
    if (!table_.contains(hit->row, hit->col) || table_.isHeadRow(hit->row))
        return;
    // The current cell moves to the hit before the commit is tried; clicking the editor's own cell
    // only refreshes, and the editor gets the focus back in every case.
    if (editor_.open) {
        currentRow_ = hit->row;
        currentCol_ = hit->col;
        if ((hit->row == editor_.row && hit->col == editor_.col) || commitEditor(CommitWay::Mouse))
            Refresh();
        focusEditor();
        return;
    }
    // A second press on the current editable cell activates at once, which opens the editor.
    if (hit->row == currentRow_ && hit->col == currentCol_ && settings_.edit &&
        table_.column(hit->col).editType != NotEdit) {
        pointer_.activationArmed = true;
        activate();
        return;
    }
    pointer_.activationArmed = true;
    // A true result from raiseRowChange ends the press with the current cell unchanged.
    if (hit->row != currentRow_) {
        if (raiseRowChange(hit->row))
            return;
        raiseSelectChange(currentRow_, currentCol_);
    }
    currentRow_ = hit->row;
    settings_.selectItem = hit->row;
    currentCol_ = hit->col;
    settings_.selectCol = hit->col;
    // The host may have cleared the grid or removed the row inside the events.
    pointer_.dragCandidate = table_.containsRow(hit->row) && table_.isSelected(hit->row);
    Refresh();
}

void Tabulon::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        interact([&] { releaseLeft(event->position(), event->modifiers()); });
        return;
    }
    pointer_.dragCandidate = false;
    if (event->button() == Qt::RightButton) {
        // Integer parts: the host's coordinates are whole pixels.
        const QPointF pos = event->position();
        interact([&] {
            raiseShowMenu(static_cast<std::int32_t>(std::trunc(pos.x())),
                          static_cast<std::int32_t>(std::trunc(pos.y())));
        });
    }
}

void Tabulon::releaseLeft(const QPointF& pos, Qt::KeyboardModifiers modifiers)
{
    // A release that ends a column resize does nothing else.
    if (pointer_.resizing) {
        pointer_.resizing = false;
        return;
    }
    pointer_.dragCandidate = false;
    if (editorSharesCurrentCell())
        return;
    pointer_.lastX = rounded(pos.x());
    pointer_.lastY = rounded(pos.y());
    pointer_.bandActive = false;
    Refresh();

    // A check hit toggles that row's mark and makes column 0 current; the row selection is not
    // touched.
    if (settings_.check) {
        if (const std::optional<TabulonHitRect> check = hitAt(layout_.checkRects, pos)) {
            if (!table_.containsRow(check->row))
                return;
            currentRow_ = check->row;
            settings_.selectItem = check->row;
            currentCol_ = 0;
            settings_.selectCol = 0;
            table_.setChecked(check->row, !table_.isChecked(check->row));
            Refresh();
            return;
        }
    }

    if (layout_.cellRects.empty())
        return;
    const std::optional<TabulonHitRect> hit = hitAt(layout_.cellRects, pos);
    // Releasing outside every cell clears the whole selection.
    if (!hit) {
        settings_.selectItem = 0;
        settings_.selectCol = 0;
        currentRow_ = 0;
        currentCol_ = 0;
        table_.clearSelection();
        Refresh();
        return;
    }
    if (!table_.contains(hit->row, hit->col) || table_.isHeadRow(hit->row))
        return;
    currentRow_ = hit->row;
    settings_.selectItem = hit->row;
    currentCol_ = hit->col;
    settings_.selectCol = hit->col;
    // In multiSelect a release after a move keeps what the band selected. Otherwise Ctrl alone
    // toggles the row, and anything else selects just that row; without multiSelect Ctrl is
    // ignored.
    if (!settings_.multiSelect || !pointer_.movedSinceDown) {
        if (settings_.multiSelect && withCtrlOnly(modifiers)) {
            table_.setSelected(hit->row, !table_.isSelected(hit->row));
        } else {
            table_.clearSelection();
            table_.setSelected(hit->row, true);
        }
    }
    Refresh();
}

void Tabulon::mouseMoveEvent(QMouseEvent* event)
{
    pointer_.movedSinceDown = true;
    const QPointF pos = event->position();
    // Moves with no button held only look for a column border under the pointer.
    if (event->buttons() == Qt::NoButton) {
        findResizeBorder(pos.x());
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!pointer_.resizeHot) {
        if (pointer_.dragCandidate)
            interact([&] { startDrag(); });
        else if (settings_.multiSelect && !editorSharesCurrentCell())
            interact([&] { dragBand(pos, event->modifiers()); });
        return;
    }
    if (pointer_.resizing)
        interact([&] { dragColumnBorder(pos.x()); });
}

// Tolerance is one pixel each side, and the first matching border wins. Example: check column off,
// hScrollPos 0, column 1 width 80: x from 79 to 81 catches column 1.
void Tabulon::findResizeBorder(double x)
{
    pointer_.resizeHot = false;
    pointer_.resizeColumn = 0;
    if (settings_.cols > 0 && table_.exists()) {
        // Right borders on screen, in the geometry painting uses: the check column first,
        // then the shown columns in order.
        std::int64_t right = (settings_.check ? kCheckColumnWidth : 0) - std::int64_t{layout_.hScrollPos};
        for (std::int32_t col = 1; col <= table_.colCount(); ++col) {
            const TabulonColumn& column = table_.column(col);
            if (!column.visible)
                continue;
            right += column.width;
            if (right - 1 <= x && x <= right + 1) {
                pointer_.resizeHot = true;
                pointer_.resizeColumn = col;
                break;
            }
        }
    }
    if (pointer_.resizeHot)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

// The width grows by the distance moved since the last accepted point, which then becomes the new
// reference. Example: width 80, downX 100, x 110 gives width 90 and downX 110. A rejected move
// keeps downX, so later moves are measured from the last accepted point.
void Tabulon::dragColumnBorder(double x)
{
    if (!table_.contains(1, pointer_.resizeColumn))
        return;
    TabulonColumn& column = table_.column(pointer_.resizeColumn);
    const double width = column.width + (x - pointer_.downX);
    // Narrower than 2 pixels the border could no longer be caught again.
    if (width < 2)
        return;
    column.width = rounded(width);
    pointer_.downX = rounded(x);
    Refresh();
}

// Only the vertical span between press and pointer counts; x plays no part. Without Ctrl alone,
// drawn rows outside the span are deselected, and rows that are not drawn keep their state.
void Tabulon::dragBand(const QPointF& pos, Qt::KeyboardModifiers modifiers)
{
    pointer_.lastX = rounded(pos.x());
    pointer_.lastY = rounded(pos.y());
    pointer_.bandActive = true;
    const int top = std::min(pointer_.downY, pointer_.lastY);
    const int bottom = std::max(pointer_.downY, pointer_.lastY);
    const bool keepOthers = withCtrlOnly(modifiers);
    for (const TabulonHitRect& r : layout_.cellRects) {
        if (!table_.containsRow(r.row))
            continue;
        if (r.rect.top <= bottom && r.rect.bottom >= top)
            table_.setSelected(r.row, true);
        else if (!keepOthers)
            table_.setSelected(r.row, false);
    }
    Refresh();
}

void Tabulon::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is this notification alone.
    if (event->button() == Qt::LeftButton)
        interact([&] { activate(); });
}

void Tabulon::activate()
{
    // The armed flag is cleared before dispatch, so one press activates at most once; a double
    // click relies on the arming of its first press.
    if (currentRow_ == 0 || currentCol_ == 0 || settings_.rows <= 0 || settings_.cols <= 0)
        return;
    // A current cell the host moved outside the table has nothing to activate.
    if (!table_.contains(currentRow_, currentCol_) || table_.isHeadRow(currentRow_) || !pointer_.activationArmed)
        return;
    pointer_.activationArmed = false;
    if (!settings_.edit || table_.column(currentCol_).editType == NotEdit)
        raiseDblClick(currentRow_, currentCol_);
    else
        openByActivation();
}

bool Tabulon::withCtrlOnly(Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is ignored; any other modifier held with Ctrl makes this false.
    return (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace tabulon
