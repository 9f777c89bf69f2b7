/*
 * Drives the main window through its modal filter builder and reads the grid and warehouse tables
 * back as text for comparison. The constructor queues the answer "0" for the responder, signs in
 * with the default password, shows the form and waits for a warehouse connection, which every
 * later helper reaches through stock::warehouse(). The click helpers register a whenModalShown
 * handler before clicking, because the click returns only once the modal builder has closed.
 * snapshot gathers gridTexts, tableRows and the form's flags into one value that tests compare
 * with ==.
 */
#include "tests/stock/views/viewsfixture.h"

#include "platform/locale.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/views/filterbuilder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

using platform::Variant;

namespace {

// Warns and returns false when `text` is not an entry, leaving the box's selection as it was; fill
// ignores the result, so a misspelt entry shows only as a warning.
bool pick(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    if (index < 0) {
        qWarning("no entry %s", qPrintable(text));
        return false;
    }
    box->setCurrentIndex(index);
    return true;
}

// Row 0 of every existing row's Combo2 is chosen first, then missing rows are added, each row's
// boxes are set, and only after all rows exist are the connectors set in a separate pass.
void fill(stock::Form5* form, const QList<Condition>& rows)
{
    // A builder kept from an earlier 取消 still has its rows: blank them first.
    for (int i = 0; i <= form->lastRow(); ++i)
        form->Combo2(i)->setCurrentIndex(0);
    for (int i = 0; i < rows.size(); ++i) {
        // Command2 is clicked for each index past lastRow(), so three conditions on a one-row
        // builder click it twice.
        if (i > form->lastRow())
            QTest::mouseClick(form->Command2(), Qt::LeftButton);
        const Condition& row = rows[i];
        if (!row.field.isEmpty())
            pick(form->Combo2(i), row.field);
        if (!row.match.isEmpty())
            pick(form->Combo1(i), row.match);
        if (!row.op.isEmpty())
            pick(form->Combo3(i), row.op);
        if (!row.value.isEmpty())
            typeInto(form->Text1(i), row.value);
    }
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].connector.isEmpty())
            pick(form->Combo5(i), rows[i].connector);
}

// Null becomes "<Null>" so a comparison tells it apart from an empty text.
QString cellText(const Variant& value)
{
    return value.isNull() ? QStringLiteral("<Null>") : value.toText();
}

} // namespace

ViewsFixture::ViewsFixture()
{
    fx.responder.answer(QStringLiteral("0"));
    signInWith({WarehouseFixture::defaultPassword()});
    form.show();
    // A window that is not exposed only warns; the QTRY_VERIFY below still fails the test if no
    // warehouse connects before its timeout.
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("the main window was not shown");
    QTRY_VERIFY(stock::hasWarehouse());
}

qint64 ViewsFixture::insertLine(const MovementInput& line)
{
    // Currency is stored as whole ten-thousandths, rounded: 12.5 becomes 125000.
    const auto money = [](double v) { return Variant::currency(std::llround(v * 10000.0)); };
    const std::optional<QDateTime> date = platform::parseDateText(line.date);
    // qFatal stops the whole test run on a date parseDateText rejects.
    if (!date)
        qFatal("bad date %s", qPrintable(line.date));
    // With quantityOut 0 the amount goes to 入库金额 and 出库金额 gets 0; otherwise 出库金额 gets the negated
    // amount, so an outbound amount of -30 stores 30 there and 0 in 入库金额.
    stock::warehouse().execute(
        QStringLiteral(
            "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?)"),
        {line.number, line.name, line.unit, money(line.price), float(line.quantityIn), float(line.quantityOut),
         money(line.quantityOut == 0 ? line.amount : 0), money(line.quantityOut == 0 ? 0 : -line.amount),
         money(line.amount), Variant::fromDateTime(*date), line.remark, line.merchant});
    // The new line's ID is taken as the largest ID in the table after the insert.
    stock::Cursor last = stock::warehouse().query(QStringLiteral("select max(ID) as ID from 入出库表"));
    return last.field(QStringLiteral("ID")).toInt32();
}

bool ViewsFixture::clickConfirming(QWidget* button, const QList<Condition>& rows)
{
    return confirming([button] { QTest::mouseClick(button, Qt::LeftButton); }, rows);
}

bool ViewsFixture::confirming(const std::function<void()>& act, const QList<Condition>& rows)
{
    bool shown = false;
    // The handler is registered before act() runs; `shown` is captured by reference, `rows` by
    // copy. A modal that is not a Form5 is closed and `shown` stays false.
    whenModalShown([&shown, rows](QWidget* modal) {
        auto* builder = qobject_cast<stock::Form5*>(modal);
        if (!builder) {
            qWarning("the modal widget is not the filter builder");
            modal->close();
            return;
        }
        shown = true;
        fill(builder, rows);
        // Command3 confirms the filled builder, which lets act() return.
        QTest::mouseClick(builder->Command3(), Qt::LeftButton);
    });
    act();
    return shown;
}

bool ViewsFixture::clickCancelling(QWidget* button)
{
    bool shown = false;
    whenModalShown([&shown](QWidget* modal) {
        auto* builder = qobject_cast<stock::Form5*>(modal);
        shown = builder != nullptr;
        // Command1 cancels the builder; any other modal is closed so the click can return.
        if (builder)
            QTest::mouseClick(builder->Command1(), Qt::LeftButton);
        else
            modal->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return shown;
}

QList<QStringList> ViewsFixture::gridTexts()
{
    QList<QStringList> rows;
    // The grid is read from 1 to Rows() and Cols() inclusive.
    const std::int32_t rowCount = form.Tabulon1.Rows().toInt32();
    const std::int32_t colCount = form.Tabulon1.Cols().toInt32();
    for (std::int32_t y = 1; y <= rowCount; ++y) {
        QStringList row;
        for (std::int32_t x = 1; x <= colCount; ++x)
            row.append(cellText(form.Tabulon1.GetValue(y, x)));
        rows.append(row);
    }
    return rows;
}

QList<QStringList> ViewsFixture::tableRows(const QString& table)
{
    return tableRows(stock::warehouse(), table);
}

QList<QStringList> ViewsFixture::tableRows(stock::StockDatabase& database, const QString& table)
{
    QList<QStringList> rows;
    // 库存表 gets its seven columns; any other table name is read with the 月统计表 columns.
    const QStringList columns =
        table == QStringLiteral("库存表")
            ? QStringList{"名称", "单位", "入库数量", "出库数量", "入库金额", "出库金额", "金额"}
            : QStringList{"年", "月", "入库金额", "出库金额", "金额"};
    stock::Cursor cursor = database.query(QStringLiteral("select * from %1 order by ID").arg(table));
    for (; !cursor.eof(); cursor.moveNext()) {
        QStringList row;
        for (const QString& column : columns)
            row.append(cellText(cursor.field(column)));
        rows.append(row);
    }
    return rows;
}

ViewsFixture::Snapshot ViewsFixture::snapshot()
{
    // The values follow the order of Snapshot's members.
    return {gridTexts(),
            tableRows(QStringLiteral("库存表")),
            tableRows(QStringLiteral("月统计表")),
            form.MovementViewShown,
            form.StockViewShown,
            {form.Command4->isEnabled(), form.Command5->isEnabled(), form.Command6->isEnabled()}};
}
