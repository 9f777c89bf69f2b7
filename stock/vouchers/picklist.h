#pragma once

#include <QListView>

class QStringListModel;

namespace stock {

// A voucher's drop-down pick list of texts. Its selected position is the current row
// (-1 = none); every change of it, by mouse, by arrow key or by setCurrentRow, raises Click.
// Getting the focus selects nothing by itself (the forms decide that), and Click is not
// raised while the list is refilled. DblClick is raised by a double-click anywhere in it.
// The texts sit in a plain string model, so that a catalogue of tens of thousands of names
// lists at once.
class PickList : public QListView {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);

    // Replaces the entries without raising Click; afterwards nothing is selected.
    void refill(const QStringList& entries);

    int count() const;
    int currentRow() const;
    void setCurrentRow(int row); // -1 selects nothing
    QString text(int row) const; // empty for a position without entry
    QStringList entries() const;
    QRect entryRect(int row) const; // in the viewport

signals:
    void Click();
    void DblClick();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStringListModel* model_;
    bool quiet_ = false;
};

} // namespace stock
