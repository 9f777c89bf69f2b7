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
// 总库存表 and values it first in, first out over the item's inbound lines. All quantities
// and amounts are 32-bit floats, rounded after every step. Raises DatabaseError.
//
// The stock on hand is what the newest inbound lines still hold, the older ones having been
// issued in order. So the lines are read from the newest back, only until they cover the
// stock on hand; the oldest of them is the first line with stock, holding the part of the
// stock the newer ones do not. When the lines hold less than the stock on hand (lines changed
// outside the program), all of them are in stock and only what they hold is valued.
StockCheck checkStock(StockDatabase& database, const QString& name, const QString& unit, float quantity);

// The unit price as the outbound voucher shows it ("##############0.####"): no grouping, at
// most four decimals, and the decimal point even when none are left (3 shows as "3.").
QString unitPriceText(double value);

} // namespace stock
