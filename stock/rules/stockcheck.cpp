#include "stock/rules/stockcheck.h"

#include "stock/database/stockdatabase.h"
#include "stock/database/warehousenames.h"

#include <algorithm>

namespace stock {

namespace {

using platform::Variant;

// A sum or a line's number; NULL (a line changed outside the program) counts as 0.
double numberOf(const Cursor& cursor, int column, const QString& name)
{
    const Variant value = cursor.field(column);
    if (value.isNull())
        return 0.0;
    try {
        return value.toDouble();
    } catch (const platform::AutomationError& e) {
        throw DatabaseError(QStringLiteral("“%1”的值“%2”不是数：%3")
                                .arg(name, value.toText(), platform::AutomationError::describe(e.kind())));
    }
}

struct InboundLine {
    double unitPrice;
    float quantity;
};

// The inbound lines' cursor selects 单价 and 入库数量, in this order.
InboundLine inboundLine(const Cursor& lines)
{
    return {numberOf(lines, 0, names::kUnitPrice), static_cast<float>(numberOf(lines, 1, names::kQuantityIn))};
}

// One step of the arithmetic: its result rounded to 32 bits.
float rounded(double value)
{
    return static_cast<float>(value);
}

// A step between two 32-bit values is already rounded to 32 bits.
float rounded(float value)
{
    return value;
}

} // namespace

StockCheck checkStock(StockDatabase& database, const QString& name, const QString& unit, float quantity)
{
    float inTotal = 0;
    float stock = 0;
    {
        Cursor totals = database.query(
            QStringLiteral("select 入库数量之合计,出库数量之合计 from 总库存表 where 名称=? and 单位=?"), {name, unit});
        if (totals.eof())
            return {StockCheck::NoStock, 0};
        inTotal = rounded(numberOf(totals, 0, names::kQuantityInSum));
        stock = rounded(inTotal - rounded(numberOf(totals, 1, names::kQuantityOutSum)));
    }
    if (quantity > stock)
        return {StockCheck::NotEnough, 0};

    Cursor lines = database.query(QStringLiteral("select 单价,入库数量 from 入出库表 where 名称=? and 单位=? "
                                                 "and 出库数量=0 order by id asc"),
                                  {name, unit});
    if (lines.eof())
        return {StockCheck::Valued, 0};

    // Pass over the lines already issued: the oldest line with stock is the first after which
    // less than the stock on hand is left.
    InboundLine line = inboundLine(lines);
    float rest = inTotal;
    float open = 0; // what the current line still holds
    for (;;) {
        if (rounded(rest - line.quantity) < stock) {
            open = rounded(line.quantity - rounded(rest - stock));
            break;
        }
        rest = rounded(rest - line.quantity);
        lines.moveNext();
        if (lines.eof()) {
            open = std::min(stock, line.quantity);
            break;
        }
        line = inboundLine(lines);
    }

    // First in, first out from that line on.
    float need = quantity;
    float amount = 0;
    while (need > 0) {
        if (rounded(need - open) < 0) {
            amount = rounded(amount + rounded(line.unitPrice * static_cast<double>(need)));
            break;
        }
        amount = rounded(amount + rounded(line.unitPrice * static_cast<double>(open)));
        need = rounded(need - open);
        if (need == 0 || lines.eof())
            break;
        lines.moveNext();
        if (lines.eof())
            break;
        line = inboundLine(lines);
        open = line.quantity;
    }
    return {StockCheck::Valued, amount};
}

QString unitPriceText(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    // A value that rounds to zero shows no sign.
    if (text == QLatin1String("-0."))
        text = QStringLiteral("0.");
    return text;
}

} // namespace stock
