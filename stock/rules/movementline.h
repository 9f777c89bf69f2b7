#pragma once

#include "platform/variant.h"
#include "stock/rules/voucherrecord.h"

#include <QList>

namespace stock {

class StockDatabase;

enum class VoucherKind { Inbound, Outbound };

// The statement that writes one movement line; its twelve values are bound in column order.
extern const QString kInsertMovementLine;

// The twelve values of the movement line a saved voucher makes, in column order. Numbers
// go through their text of at most 7 significant digits, as the line has always been
// written, and are then held in their columns' types: Currency for 单价 and the amounts,
// Single for the quantities, a date for 日期. Texts are taken as they are: 编号, 名称 and 单位
// trimmed, 备注 at its full 20 characters, 货商 at its full 40 (four blanks on an outbound
// line). A number its column cannot hold raises AutomationError (Overflow or TypeMismatch).
QList<platform::Variant> movementLineValues(const Voucher& voucher, VoucherKind kind);

// Writes that line; raises DatabaseError (or AutomationError, see above).
void writeMovementLine(StockDatabase& database, const Voucher& voucher, VoucherKind kind);

} // namespace stock
