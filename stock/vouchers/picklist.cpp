#include "stock/vouchers/picklist.h"

#include <QFocusEvent>

namespace stock {

PickList::PickList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true); // long catalogues open quickly
    // Opened from their fields, never reached by Tab.
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!quiet_ && row >= 0)
            emit Click();
    });
}

void PickList::refill(const QStringList& entries)
{
    quiet_ = true;
    clear();
    addItems(entries);
    setCurrentRow(-1);
    quiet_ = false;
}

void PickList::focusInEvent(QFocusEvent* event)
{
    // The item view would make its first entry current on focus; the selected position
    // changes only when the user or the form changes it.
    const int before = currentRow();
    quiet_ = true;
    QListWidget::focusInEvent(event);
    if (currentRow() != before)
        setCurrentRow(before);
    quiet_ = false;
}

void PickList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

} // namespace stock
