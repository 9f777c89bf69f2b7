#pragma once

#include "platform/variant.h"
#include "stock/rules/voucherrecord.h"
#include "stock/vouchers/picklist.h"
#include "tests/stock/warehousefixture.h"

#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QDialog;

namespace stock {
class StockDatabase;
}

// One row of 入出库表 as stored.
struct StoredLine {
    QString number, name, unit;
    platform::Variant unitPrice, quantityIn, quantityOut, amountIn, amountOut, amount, date;
    QString remark, merchant;
};

// A warehouse fixture with warehouse 0 open as the warehouse connection, the voucher
// module-level values cleared, and helpers to fill and read its tables.
class VoucherFixture : public WarehouseFixture {
public:
    VoucherFixture();
    ~VoucherFixture();

    stock::StockDatabase& db();

    void catalogue(const QString& number, const QString& name, const QString& code);
    void addUnit(const QString& unit);
    void addMerchant(const QString& merchant);
    // Movement lines as the vouchers write them.
    void inbound(const QString& name, const QString& unit, float quantity, float unitPrice);
    void outbound(const QString& name, const QString& unit, float quantity, float amount);

    // Makes every insert into `table` fail with the engine's error carrying `reason` (plain
    // words, no quotes), until allowInserts.
    void refuseInserts(const QString& table, const QString& reason);
    void allowInserts(const QString& table);

    QList<StoredLine> lines();
    int count(const QString& table);
    QStringList texts(const QString& table, const QString& column); // in ID order
    int counter();                                                  // 编号 of the counter table
};

// The texts of the fields Text1, Text2, ... of `form`, in the order of their numbers.
QStringList fieldTexts(const QWidget* form);

// A voucher form of type Form, open on the fixture's warehouse, reached by its controls' names.
template <typename Form>
struct OpenVoucher {
    VoucherFixture fx;
    Form form;

    QLineEdit* field(const QString& name) { return form.template findChild<QLineEdit*>(name); }
    stock::PickList* list(const QString& name) { return form.template findChild<stock::PickList*>(name); }
    QStringList texts() const { return fieldTexts(&form); }
};

// Where a widget placed at `twips` stands, in pixels.
QRect pixelsOfTwips(const QRect& twips);

// Shows `form` as the active window, so that focus moves as for a user.
void showActive(QWidget* form);
// Presses `key` in the widget that has the focus.
void press(int key);
// The object name of the widget that has the focus ("" when none).
QString focusName();
// Gives `field` the focus and types `text` into it after what it holds.
void typeIn(QLineEdit* field, const QString& text);
// Gives `field` the focus, empties it and types `text`.
void retype(QLineEdit* field, const QString& text);
