#pragma once

#include <QString>

namespace stock {

class StockDatabase;

// What the outbound stock check found for an item and unit.
struct StockCheck {
    enum Outcome {
        NoStock,   // the item and unit have no movement line at all
        NotEnough, // the quantity exceeds the stock on hand
        Valued,    // `amount` is the quantity's cost, first in, first out
    };
    Outcome outcome = NoStock;
    float amount = 0;
};

// Checks `quantity` (> 0) of `name` and `unit` (both trimmed) against the stock on hand in
// 总库存表 and values it first in, first out over the item's inbound lines, oldest first: the
// lines the issued quantity used up are passed over, the first line with stock gives what it
// still holds, and the quantity is valued from there on. All quantities and amounts are 32-bit
// floats, rounded after every step; prices are taken as stored. Raises DatabaseError.
//
// The walk never runs past the last inbound line: when the lines found hold less than the
// totals say (lines changed outside the program), the stock is taken from the last of them, as
// far as it holds. On consistent lines this changes nothing.
StockCheck checkStock(StockDatabase& database, const QString& name, const QString& unit, float quantity);

// The unit price as the outbound voucher shows it ("##############0.####"): no grouping, at
// most four decimals, and the decimal point even when none are left (3 shows as "3.").
QString unitPriceText(double value);

} // namespace stock
