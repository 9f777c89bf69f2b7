#pragma once

#include "stock/vouchers/voucherform.h"

namespace stock {

// The inbound voucher "入库单": one inbound movement line with its merchant. Its pick lists
// end with entries that add catalogue names, units and merchants, and it keeps unit price,
// quantity and amount consistent as the fields are left.
class Form2 : public VoucherForm {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    QLineEdit* Text9; // 货商
    PickList* List3;  // merchants

    // The name list's add entry: asks for a code and a name and catalogues them.
    void addmc();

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
    bool MerchantListAutoHide = true;
};

} // namespace stock
