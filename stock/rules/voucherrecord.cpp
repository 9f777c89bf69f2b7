/*
 * Holds the shared voucher state and the fixed-width cutting of voucher texts.
 */
#include "stock/rules/voucherrecord.h"

namespace stock {

VoucherState& voucherState()
{
    static VoucherState state;
    return state;
}

QString fixedWidth(const QString& text, int width)
{
    QString fixed = text.left(width);
    // At width 4, "abc" followed by a character outside the basic plane first keeps "abc" and a
    // high surrogate; dropping that surrogate and padding gives "abc ".
    if (fixed.size() == width && fixed.back().isHighSurrogate())
        fixed.chop(1);
    return fixed.leftJustified(width, u' ');
}

} // namespace stock
