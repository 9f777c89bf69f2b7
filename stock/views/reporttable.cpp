#include "stock/views/reporttable.h"

#include "platform/variant.h"
#include "stock/database/blanks.h"
#include "stock/database/warehousenames.h"
#include "stock/views/viewstate.h"

#include <array>
#include <cstdint>

namespace stock {

namespace {

using platform::Variant;

const std::array<ReportKind, 3>& kinds()
{
    // clang-format off
    static const std::array<ReportKind, 3> all{{
        {kMovementsView, QStringLiteral("入出库单报表"), QStringLiteral("select * from 入出库表 "),
         QStringLiteral(" order by id asc"),
         {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("单价"),
          QStringLiteral("入库数量"), QStringLiteral("出库数量"), QStringLiteral("金额"), QStringLiteral("日期"),
          QStringLiteral("货商"), QStringLiteral("备注")}},
        {kStockView, QStringLiteral("库存报表"), QStringLiteral("select * from 库存表 "), QString(),
         {QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("库存数量"), QStringLiteral("入库金额"),
          QStringLiteral("出库金额"), QStringLiteral("金额")}},
        {kMonthlyView, QStringLiteral("月统计表"), QStringLiteral("select * from 月统计表 "), QString(),
         {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("入库金额"), QStringLiteral("出库金额"),
          QStringLiteral("金额")}},
    }};
    // clang-format on
    return all;
}

bool isAbsent(const Variant& v)
{
    return v.isNull() || v.isEmpty();
}

// A Single keeps the figure it was written as (0.3, not 0.300000011920929).
double numberOf(const Variant& v)
{
    switch (v.type()) {
    case Variant::Single: return platform::generalText(static_cast<float>(v.toDouble())).toDouble();
    case Variant::Currency: return static_cast<double>(v.toCurrency()) / 10000.0;
    default: return v.toDouble();
    }
}

// Blanks removed at both ends; always text, so a name made of digits stays as written.
ReportCell trimmedText(const Variant& v)
{
    return isAbsent(v) ? ReportCell::blank() : ReportCell::ofText(trimBlanks(v.toText()));
}

// The value as the column holds it: a number stays a number, a date a date, text unchanged.
ReportCell asStored(const Variant& v)
{
    if (isAbsent(v))
        return ReportCell::blank();
    if (v.type() == Variant::Date)
        return ReportCell::ofDate(v.toDateTime());
    if (v.isNumber())
        return ReportCell::ofNumber(numberOf(v));
    return ReportCell::ofText(v.toText());
}

// A value that is no date (a number beyond the date range, or text, in a 日期 column another
// program declared without a type) is written as it is stored.
ReportCell dateOf(const Variant& v)
{
    if (isAbsent(v))
        return ReportCell::blank();
    try {
        return ReportCell::ofDate(v.toDateTime());
    } catch (const platform::AutomationError&) {
        return asStored(v);
    }
}

// An empty column counts as 0 in the sums and the stock quantity.
std::int64_t amountOf(const Variant& v)
{
    return isAbsent(v) ? 0 : v.toCurrency();
}

double quantityOf(const Variant& v)
{
    return isAbsent(v) ? 0.0 : numberOf(v);
}

ReportCell sumCell(std::int64_t scaled)
{
    return ReportCell::ofNumber(static_cast<double>(scaled) / 10000.0);
}

} // namespace

const ReportKind* reportKind(int view)
{
    for (const ReportKind& kind : kinds()) {
        if (kind.view == view)
            return &kind;
    }
    return nullptr;
}

ReportTable readReportTable(const ReportKind& kind, Cursor& cursor)
{
    ReportTable table{kind.title, kind.headers, {}};
    const auto field = [&cursor](const QString& column) { return cursor.field(column); };
    std::int64_t amountIn = 0;
    std::int64_t amountOut = 0;
    std::int64_t net = 0;
    const auto addAmounts = [&] {
        amountIn += amountOf(field(names::kAmountIn));
        amountOut += amountOf(field(names::kAmountOut));
        net += amountOf(field(names::kAmount));
    };

    for (; !cursor.eof(); cursor.moveNext()) {
        switch (kind.view) {
        case kMovementsView: {
            // The item number as text, so that it keeps its leading zeros.
            table.rows.append({trimmedText(field(names::kNumber)), trimmedText(field(names::kName)),
                               trimmedText(field(names::kUnit)), asStored(field(names::kUnitPrice)),
                               asStored(field(names::kQuantityIn)), asStored(field(names::kQuantityOut)),
                               asStored(field(names::kAmount)), dateOf(field(names::kDate)),
                               asStored(field(names::kMerchant)), asStored(field(names::kRemark))});
            break;
        }
        case kStockView: {
            const double stock = quantityOf(field(names::kQuantityIn)) - quantityOf(field(names::kQuantityOut));
            if (!(stock > 0))
                break;
            table.rows.append({trimmedText(field(names::kName)), trimmedText(field(names::kUnit)),
                               ReportCell::ofNumber(stock), asStored(field(names::kAmountIn)),
                               asStored(field(names::kAmountOut)), asStored(field(names::kAmount))});
            addAmounts();
            break;
        }
        case kMonthlyView:
            table.rows.append({asStored(field(names::kYear)), asStored(field(names::kMonth)),
                               asStored(field(names::kAmountIn)), asStored(field(names::kAmountOut)),
                               asStored(field(names::kAmount))});
            addAmounts();
            break;
        }
    }

    if (kind.view == kStockView || kind.view == kMonthlyView) {
        QList<ReportCell> last(kind.headers.size());
        if (!table.rows.isEmpty()) {
            const qsizetype firstAmount = kind.headers.size() - 3;
            last[0] = ReportCell::ofText(QStringLiteral("总计"));
            last[firstAmount] = sumCell(amountIn);
            last[firstAmount + 1] = sumCell(amountOut);
            last[firstAmount + 2] = sumCell(net);
        }
        table.rows.append(last);
    }
    return table;
}

} // namespace stock
