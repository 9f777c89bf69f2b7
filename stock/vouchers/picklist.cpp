/*
 * A list view over a plain string model with single selection and no editing. The current row
 * stands for the selection (-1 for none), and every change of it raises Click unless quiet_ is
 * set. refill and focusInEvent set quiet_, so replacing the entries or taking the focus raises no
 * Click.
 */
#include "stock/vouchers/picklist.h"

#include <QFocusEvent>
#include <QStringListModel>

namespace stock {

PickList::PickList(QWidget* parent) : QListView(parent), model_(new QStringListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Opened from their fields, never reached by Tab.
    setFocusPolicy(Qt::ClickFocus);
    // Changes with an invalid current index, as after clearing, raise nothing.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!quiet_ && current.isValid())
            emit Click();
    });
}

void PickList::refill(const QStringList& entries)
{
    quiet_ = true;
    model_->setStringList(entries);
    // Clearing after the new strings makes nothing selected, whatever the model kept current.
    setCurrentRow(-1);
    quiet_ = false;
}

int PickList::count() const
{
    return model_->rowCount();
}

int PickList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void PickList::setCurrentRow(int row)
{
    // Any row outside 0..count()-1 clears, e.g. 5 on a list of 3 entries selects nothing.
    if (row < 0 || row >= count())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    else
        selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

QString PickList::text(int row) const
{
    return row >= 0 && row < count() ? model_->index(row).data().toString() : QString();
}

QStringList PickList::entries() const
{
    return model_->stringList();
}

QRect PickList::entryRect(int row) const
{
    return visualRect(model_->index(row));
}

void PickList::focusInEvent(QFocusEvent* event)
{
    // The item view would make its first entry current on focus; the selected position
    // changes only when the user or the form changes it.
    const int before = currentRow();
    // quiet_ covers both the base handler and the restoring call, so neither raises Click.
    quiet_ = true;
    QListView::focusInEvent(event);
    if (currentRow() != before)
        setCurrentRow(before);
    quiet_ = false;
}

void PickList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handling runs first, so the clicked row is already current when DblClick arrives.
    QListView::mouseDoubleClickEvent(event);
    emit DblClick();
}

} // namespace stock
