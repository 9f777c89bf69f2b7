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
    try {
        step();
    } catch (const platform::AutomationError&) {
        // A grid that cannot be painted (no table yet, CollAlpha outside a byte) keeps
        // its last picture; the user's action ends here.
    }
}

bool Tabulon::editorSharesCurrentCell() const
{
    return editorOpen_ && (editRow_ == currentRow_ || editCol_ == currentCol_);
}

void Tabulon::mousePressEvent(QMouseEvent* event)
{
    movedSinceDown_ = false;
    if (event->button() != Qt::LeftButton)
        return;
    interact([&] { pressLeft(event->position()); });
}

void Tabulon::pressLeft(const QPointF& pos)
{
    downX_ = rounded(pos.x());
    downY_ = rounded(pos.y());
    if (resizeHot_) {
        resizing_ = true;
        return;
    }
    if (cellRects_.empty())
        return;
    const std::optional<TabulonHitRect> hit = hitAt(cellRects_, pos);
    if (!hit) {
        if (editorOpen_ && !commitEditor(CommitWay::Mouse)) {
            focusEditor();
            return;
        }
        currentRow_ = 0;
        currentCol_ = 0;
        selectItem_ = 0;
        selectCol_ = 0;
        editRow_ = 0;
        editCol_ = 0;
        return;
    }
    // A cell of a picture painted before the host shrank the table is no cell any more.
    if (!table_.contains(hit->row, hit->col) || table_.isHeadRow(hit->row))
        return;
    if (editorOpen_) {
        currentRow_ = hit->row;
        currentCol_ = hit->col;
        if ((hit->row == editRow_ && hit->col == editCol_) || commitEditor(CommitWay::Mouse))
            Refresh();
        focusEditor();
        return;
    }
    if (hit->row == currentRow_ && hit->col == currentCol_ && edit_ && table_.column(hit->col).editType != NotEdit) {
        activationArmed_ = true;
        activate();
        return;
    }
    activationArmed_ = true;
    if (hit->row != currentRow_) {
        if (raiseRowChange(hit->row))
            return;
        raiseSelectChange(currentRow_, currentCol_);
    }
    currentRow_ = hit->row;
    selectItem_ = hit->row;
    currentCol_ = hit->col;
    selectCol_ = hit->col;
    // The host may have cleared the grid or removed the row inside the events.
    dragCandidate_ = table_.containsRow(hit->row) && table_.isSelected(hit->row);
    Refresh();
}

void Tabulon::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        interact([&] { releaseLeft(event->position(), event->modifiers()); });
        return;
    }
    dragCandidate_ = false;
    if (event->button() == Qt::RightButton) {
        // Integer parts: the host's coordinates are whole pixels.
        const QPointF pos = event->position();
        interact([&] {
            raiseShowMenu(static_cast<std::int32_t>(std::trunc(pos.x())), static_cast<std::int32_t>(std::trunc(pos.y())));
        });
    }
}

void Tabulon::releaseLeft(const QPointF& pos, Qt::KeyboardModifiers modifiers)
{
    if (resizing_) {
        resizing_ = false;
        return;
    }
    dragCandidate_ = false;
    if (editorSharesCurrentCell())
        return;
    lastX_ = rounded(pos.x());
    lastY_ = rounded(pos.y());
    bandActive_ = false;
    Refresh();

    if (check_) {
        if (const std::optional<TabulonHitRect> check = hitAt(checkRects_, pos)) {
            if (!table_.containsRow(check->row))
                return;
            currentRow_ = check->row;
            selectItem_ = check->row;
            currentCol_ = 0;
            selectCol_ = 0;
            table_.setChecked(check->row, !table_.isChecked(check->row));
            Refresh();
            return;
        }
    }

    if (cellRects_.empty())
        return;
    const std::optional<TabulonHitRect> hit = hitAt(cellRects_, pos);
    if (!hit) {
        selectItem_ = 0;
        selectCol_ = 0;
        currentRow_ = 0;
        currentCol_ = 0;
        table_.clearSelection();
        Refresh();
        return;
    }
    if (!table_.contains(hit->row, hit->col) || table_.isHeadRow(hit->row))
        return;
    currentRow_ = hit->row;
    selectItem_ = hit->row;
    currentCol_ = hit->col;
    selectCol_ = hit->col;
    if (!multiSelect_ || !movedSinceDown_) {
        if (multiSelect_ && withCtrlOnly(modifiers)) {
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
    movedSinceDown_ = true;
    const QPointF pos = event->position();
    if (event->buttons() == Qt::NoButton) {
        findResizeBorder(pos.x());
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!resizeHot_) {
        if (dragCandidate_)
            interact([&] { startDrag(); });
        else if (multiSelect_ && !editorSharesCurrentCell())
            interact([&] { dragBand(pos, event->modifiers()); });
        return;
    }
    if (resizing_)
        interact([&] { dragColumnBorder(pos.x()); });
}

void Tabulon::findResizeBorder(double x)
{
    resizeHot_ = false;
    resizeColumn_ = 0;
    if (cols_ > 0 && table_.exists()) {
        // Right borders on screen, in the geometry painting uses: the check column first,
        // then the shown columns in order.
        std::int64_t right = (check_ ? kCheckColumnWidth : 0) - std::int64_t{hScrollPos_};
        for (std::int32_t col = 1; col <= table_.colCount(); ++col) {
            const TabulonColumn& column = table_.column(col);
            if (!column.visible)
                continue;
            right += column.width;
            if (right - 1 <= x && x <= right + 1) {
                resizeHot_ = true;
                resizeColumn_ = col;
                break;
            }
        }
    }
    if (resizeHot_)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void Tabulon::dragColumnBorder(double x)
{
    if (!table_.contains(1, resizeColumn_))
        return;
    TabulonColumn& column = table_.column(resizeColumn_);
    const double width = column.width + (x - downX_);
    // Narrower than 2 pixels the border could no longer be caught again.
    if (width < 2)
        return;
    column.width = rounded(width);
    downX_ = rounded(x);
    Refresh();
}

void Tabulon::dragBand(const QPointF& pos, Qt::KeyboardModifiers modifiers)
{
    lastX_ = rounded(pos.x());
    lastY_ = rounded(pos.y());
    bandActive_ = true;
    const int top = std::min(downY_, lastY_);
    const int bottom = std::max(downY_, lastY_);
    const bool keepOthers = withCtrlOnly(modifiers);
    for (const TabulonHitRect& r : cellRects_) {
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
    if (currentRow_ == 0 || currentCol_ == 0 || rows_ <= 0 || cols_ <= 0)
        return;
    // A current cell the host moved outside the table has nothing to activate.
    if (!table_.contains(currentRow_, currentCol_) || table_.isHeadRow(currentRow_) || !activationArmed_)
        return;
    activationArmed_ = false;
    if (!edit_ || table_.column(currentCol_).editType == NotEdit)
        raiseDblClick(currentRow_, currentCol_);
    else
        openByActivation();
}

bool Tabulon::withCtrlOnly(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace tabulon
