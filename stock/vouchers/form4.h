#pragma once

#include "stock/vouchers/voucherform.h"

namespace stock {

// The outbound voucher "出库单": one outbound movement line, without merchant. As soon as
// name, unit and quantity are filled in, its stock check warns of missing stock and fills
// amount and unit price with the first-in-first-out cost. It adds nothing to the catalogue.
class Form4 : public VoucherForm {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

protected:
    void fieldGotFocus(QLineEdit* field) override;
    void fieldLostFocus(QLineEdit* field) override;
    void listGotFocus(PickList* list) override;
    void listChosen(PickList* list) override;
    QLineEdit* fieldOf(PickList* list) const override;
    bool& autoHideFlagOf(PickList* list) override;
    QString addEntryOf(PickList* list) const override;
    void fillDirection(Voucher& record, double quantity) override;

private:
    // Down in the name or unit field: into the list, when it has an entry.
    void openList(PickList* list, bool& autoHide);
    void checkstock();
};

} // namespace stock
