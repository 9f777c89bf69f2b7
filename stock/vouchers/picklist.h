#pragma once

#include <QListWidget>

namespace stock {

// A voucher's drop-down pick list. Its selected position is the current row (-1 = none);
// every change of it, by mouse, by arrow key or by setCurrentRow, raises Click. Getting the
// focus selects nothing by itself (the forms decide that), and Click is not raised while the
// list is refilled. DblClick is raised by a double-click anywhere in the list.
class PickList : public QListWidget {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);

    // Replaces the entries without raising Click; afterwards nothing is selected.
    void refill(const QStringList& entries);

signals:
    void Click();
    void DblClick();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool quiet_ = false;
};

} // namespace stock
