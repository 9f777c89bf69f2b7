#include "stock/vouchers/stockcheck.h"

#include "stock/database/stockdatabase.h"

#include <vector>

namespace stock {

namespace {

using platform::Variant;

// A sum or a line's number; NULL (a line changed outside the program) counts as 0.
double numberOf(const Variant& value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

struct InboundLine {
    double unitPrice;
    float quantity;
};

} // namespace

StockCheck checkStock(StockDatabase& database, const QString& name, const QString& unit, float quantity)
{
    float onHand = 0;
    {
        Cursor totals = database.query(QStringLiteral("select * from 总库存表 where 名称=? and 单位=?"), {name, unit});
        if (totals.eof())
            return {StockCheck::NoStock, 0};
        const float inTotal = static_cast<float>(numberOf(totals.field(QStringLiteral("入库数量之合计"))));
        const float outTotal = static_cast<float>(numberOf(totals.field(QStringLiteral("出库数量之合计"))));
        onHand = inTotal - outTotal;
    }
    if (quantity > onHand)
        return {StockCheck::NotEnough, 0};

    // Newest first, until the lines read cover the stock on hand.
    std::vector<InboundLine> inStock;
    float open = 0; // what the oldest line in stock still holds
    {
        Cursor lines = database.query(QStringLiteral("select ID,单价,入库数量 from 入出库表 where 名称=? and 单位=? "
                                                     "and 出库数量=0 order by ID desc"),
                                      {name, unit});
        float newer = 0;
        for (; !lines.eof(); lines.moveNext()) {
            const InboundLine line{numberOf(lines.field(QStringLiteral("单价"))),
                                   static_cast<float>(numberOf(lines.field(QStringLiteral("入库数量"))))};
            inStock.push_back(line);
            const float through = newer + line.quantity;
            if (through >= onHand) {
                open = onHand - newer;
                break;
            }
            newer = through;
        }
        if (lines.eof() && !inStock.empty())
            open = inStock.back().quantity;
    }

    // First in, first out, from the oldest line in stock.
    float need = quantity;
    float amount = 0;
    for (auto line = inStock.rbegin(); line != inStock.rend() && need > 0;) {
        if (need - open < 0) {
            amount = static_cast<float>(amount + line->unitPrice * need);
            break;
        }
        amount = static_cast<float>(amount + line->unitPrice * open);
        need = need - open;
        if (++line != inStock.rend())
            open = line->quantity;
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
