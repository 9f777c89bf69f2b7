/*
 * Helpers for the voucher tests. VoucherFixture makes warehouse 0 the current connection when it
 * is built, then seeds and reads its tables through that same connection. The free functions drive
 * and inspect the widgets of a shown form. Every reader orders rows by ID, so lists compare in a
 * stable order.
 */
#include "tests/stock/vouchers/voucherfixture.h"

#include "platform/locale.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/movementline.h"
#include "stock/vouchers/catalogue.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// A stored value as text; NULL, which a test may have written, shows as "NULL".
QString shown(const platform::Variant& value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toText();
}

} // namespace

VoucherFixture::VoucherFixture()
{
    // Each fixture replaces the current warehouse, so db() and any code calling stock::warehouse()
    // share one connection.
    stock::setWarehouse(stock::openWarehouse(0));
}

VoucherFixture::~VoucherFixture() = default;

stock::StockDatabase& VoucherFixture::db()
{
    return stock::warehouse();
}

void VoucherFixture::catalogue(const QString& number, const QString& name, const QString& code)
{
    db().execute(QStringLiteral("insert into 名称表(编号,名称,编码) values(?,?,?)"), {number, name, code});
}

void VoucherFixture::addUnit(const QString& unit)
{
    db().execute(QStringLiteral("insert into 单位(单位) values(?)"), {unit});
}

void VoucherFixture::addMerchant(const QString& merchant)
{
    db().execute(QStringLiteral("insert into 货商(货商) values(?)"), {merchant});
}

void VoucherFixture::inbound(const QString& name, const QString& unit, float quantity, float unitPrice)
{
    stock::Voucher v;
    v.name = name;
    v.unit = unit;
    v.quantityIn = quantity;
    v.unitPrice = unitPrice;
    // The amount is derived in float, e.g. 10 at 2 gives 20; the date is fixed, and outbound lines
    // are dated a day later.
    v.amount = quantity * unitPrice;
    v.date = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    stock::writeMovementLine(db(), v, stock::VoucherKind::Inbound);
}

void VoucherFixture::outbound(const QString& name, const QString& unit, float quantity, float amount)
{
    stock::Voucher v;
    v.name = name;
    v.unit = unit;
    v.quantityOut = quantity;
    v.amount = amount;
    // The unit price is derived back from the amount, e.g. 8 over 4 gives 2.
    v.unitPrice = amount / quantity;
    v.date = QDateTime(QDate(2024, 3, 2), QTime(0, 0));
    stock::writeMovementLine(db(), v, stock::VoucherKind::Outbound);
}

void VoucherFixture::refuseInserts(const QString& table, const QString& reason)
{
    // The trigger's creation statements run in the order refusingTrigger lists them.
    for (const QString& statement : refusingTrigger(table, QStringLiteral("insert"), reason).make)
        db().execute(statement);
}

void VoucherFixture::allowInserts(const QString& table)
{
    // Only the drop statements are run, which removes what refuseInserts made for the same table.
    for (const QString& statement : refusingTrigger(table, QStringLiteral("insert"), QString()).drop)
        db().execute(statement);
}

QList<StoredLine> VoucherFixture::lines()
{
    QList<StoredLine> result;
    stock::Cursor c = db().query(QStringLiteral("select * from 入出库表 order by ID"));
    // text turns NULL into "NULL" for text columns, and value keeps the raw variant for numbers
    // and dates; the initializer order below must follow StoredLine's members.
    auto text = [&c](const char* column) { return shown(c.field(QString::fromUtf8(column))); };
    auto value = [&c](const char* column) { return c.field(QString::fromUtf8(column)); };
    for (; !c.eof(); c.moveNext())
        result.append({text("编号"), text("名称"), text("单位"), value("单价"), value("入库数量"), value("出库数量"),
                       value("入库金额"), value("出库金额"), value("金额"), value("日期"), text("备注"), text("货商")});
    return result;
}

int VoucherFixture::count(const QString& table)
{
    // The number of rows, found by reading each row's ID.
    return texts(table, QStringLiteral("ID")).size();
}

QStringList VoucherFixture::texts(const QString& table, const QString& column)
{
    QStringList result;
    // The table name is formatted into the SQL text rather than bound, since a placeholder cannot
    // name a table.
    stock::Cursor c = db().query(QStringLiteral("select * from %1 order by ID").arg(table));
    for (; !c.eof(); c.moveNext())
        result.append(shown(c.field(column)));
    return result;
}

int VoucherFixture::counter()
{
    // Reads the 编号 column of the first row of the 编号 table.
    stock::Cursor c = db().query(QStringLiteral("select * from 编号"));
    return c.field(QStringLiteral("编号")).toInt32();
}

QStringList fieldTexts(const QWidget* form)
{
    QStringList texts;
    // Walks Text1, Text2 and so on, and stops at the first number with no field, so a gap hides
    // the fields after it.
    for (int n = 1;; ++n) {
        const auto* field = form->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n));
        if (!field)
            return texts;
        texts.append(field->text());
    }
}

QRect pixelsOfTwips(const QRect& twips)
{
    return {platform::twipsToPixels(twips.x()), platform::twipsToPixels(twips.y()),
            platform::twipsToPixels(twips.width()), platform::twipsToPixels(twips.height())};
}

void showActive(QWidget* form)
{
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form);
    // If the form is not active after the wait, this warns and carries on instead of failing.
    if (!QTest::qWaitForWindowActive(form))
        qWarning("showActive: the form did not become active");
}

void press(int key)
{
    QWidget* target = QApplication::focusWidget();
    // With no focused widget the key is dropped and only a warning is printed.
    if (!target) {
        qWarning("press: no widget has the focus");
        return;
    }
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void typeIn(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // Moves the cursor to the end without selecting, so the typed text is appended.
    field->end(false);
    typeInto(field, text);
}

void retype(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // Selecting all and pressing Delete clears the field through key events before the new text is
    // typed.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    typeInto(field, text);
}
