/*
 * Turns a saved voucher into the twelve values of one 入出库表 insert and runs it. movementLineValues
 * builds them in the order of kInsertMovementLine's column list, so the two must change together,
 * and writeMovementLine only passes them on.
 */
#include "stock/rules/movementline.h"

#include "stock/database/blanks.h"
#include "stock/database/stockdatabase.h"

namespace stock {

namespace {

using platform::Variant;

// A number column receives the number's text and converts it to its own type.
Variant currencyOf(float value)
{
    // Going through text means the column receives the decimal the text shows, not the float's
    // exact binary value.
    return Variant::currency(Variant(platform::generalText(value)).toCurrency());
}

Variant singleOf(float value)
{
    return Variant(static_cast<float>(Variant(platform::generalText(value)).toDouble()));
}

} // namespace

const QString kInsertMovementLine =
    QStringLiteral("insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) "
                   "values(?,?,?,?,?,?,?,?,?,?,?,?)");

QList<Variant> movementLineValues(const Voucher& voucher, VoucherKind kind)
{
    const bool inbound = kind == VoucherKind::Inbound;
    const Variant zero = currencyOf(0.0f);
    // The kind decides which columns get the amount: an outbound voucher with amount 12.5 gives
    // 入库金额 0, 出库金额 12.5 and 金额 -12.5, and an inbound one gives 12.5, 0 and 12.5.
    return {
        Variant(trimBlanks(voucher.number)),
        Variant(trimBlanks(voucher.name)),
        Variant(trimBlanks(voucher.unit)),
        currencyOf(voucher.unitPrice),
        singleOf(voucher.quantityIn),
        singleOf(voucher.quantityOut),
        inbound ? currencyOf(voucher.amount) : zero,            // 入库金额
        inbound ? zero : currencyOf(voucher.amount),            // 出库金额
        currencyOf(inbound ? voucher.amount : -voucher.amount), // 金额: signed
        Variant::fromDateTime(voucher.date),
        Variant(fixedWidth(voucher.remark, Voucher::RemarkWidth)),
        Variant(inbound ? fixedWidth(voucher.merchant, Voucher::MerchantWidth) : QStringLiteral("    ")),
    };
}

void writeMovementLine(StockDatabase& database, const Voucher& voucher, VoucherKind kind)
{
    database.execute(kInsertMovementLine, movementLineValues(voucher, kind));
}

} // namespace stock
