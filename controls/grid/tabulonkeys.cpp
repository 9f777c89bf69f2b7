#include "controls/grid/tabulon.h"

#include <QKeyEvent>

namespace tabulon {

namespace {

bool isHandledKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

} // namespace

void Tabulon::keyPressEvent(QKeyEvent* event)
{
    // Without a valid selection, or while an editor has the keys, they go on to the host.
    if (!isHandledKey(event->key()) || editor_.open || !inRange(settings_.selectItem, settings_.selectCol) ||
        !table_.contains(settings_.selectItem, settings_.selectCol)) {
        QWidget::keyPressEvent(event);
        return;
    }
    interact([&] { pressKey(event->key(), event->modifiers()); });
}

void Tabulon::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // A current row outside the table (a loaded grid has none until a click) has no
        // selection to change.
        if (!table_.containsRow(currentRow_))
            return;
        settings_.selectItem = currentRow_;
        settings_.selectCol = currentCol_;
        if ((modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            table_.setSelected(currentRow_, !table_.isSelected(currentRow_));
        } else {
            table_.clearSelection();
            table_.setSelected(currentRow_, true);
        }
        ShowSelect();
        Refresh();
        if (key != Qt::Key_Space)
            activate();
        return;
    }
    case Qt::Key_Left:
        if (currentCol_ > 1) {
            --currentCol_;
            ShowSelect();
            Refresh();
        }
        return;
    case Qt::Key_Right:
        if (currentCol_ < settings_.cols) {
            ++currentCol_;
            ShowSelect();
            Refresh();
        }
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Header rows are never entered by the arrows.
        const std::int64_t next = std::int64_t{currentRow_} + (key == Qt::Key_Up ? -1 : 1);
        const bool allowed = key == Qt::Key_Up ? currentRow_ > 1 : currentRow_ < settings_.rows;
        if (!allowed || !table_.containsRow(next) || table_.isHeadRow(static_cast<std::int32_t>(next)))
            return;
        // On a picture that is still current, only the rows that change are drawn again.
        const bool current = pictureIsCurrent();
        const std::int32_t previous = currentRow_;
        currentRow_ = static_cast<std::int32_t>(next);
        settings_.selectItem = currentRow_;
        settings_.selectCol = currentCol_;
        if (current && redrawMovedRow(previous))
            return;
        ShowSelect();
        Refresh();
        return;
    }
    default: return;
    }
}

} // namespace tabulon
