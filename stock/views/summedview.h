#pragma once

#include "platform/variant.h"
#include "stock/gridclient/gridinterface.h"
#include "stock/views/viewgrid.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace stock {

class Cursor;

// One row of a summed view: its cells from column 1 on, and the amounts its 总计 row adds up.
struct SummedRow {
    std::vector<platform::Variant> cells;
    std::vector<std::int64_t> amounts;
};

// A view over one derived table whose last three columns are the amounts 入库金额, 出库金额
// and 金额 (see withAmountColumns), closed by a 总计 row with their totals.
struct SummedView {
    std::int16_t view;    // the view number whose filter selects the rows
    QString table;        // the table read, also named in fault messages
    QString readingLabel; // progress while reading; %1 is the count of rows read
    QString showingLabel; // progress while filling the grid
    std::vector<ViewColumn> columns;
    // The current row as shown, or nothing when the view leaves it out (and out of the totals).
    std::function<std::optional<SummedRow>(const Cursor&)> readRow;
};

// `leading` followed by the three amount columns, as every summed view shows them.
std::vector<ViewColumn> withAmountColumns(std::vector<ViewColumn> leading);

// Appends the row's three amounts to `row`: as read to its cells, as Longs to its amounts.
void appendAmounts(const Cursor& cursor, const QString& table, SummedRow& row);

// Asks for the view's filter; when it is confirmed, reads the rows it selects, shows them in
// the order read, then a 总计 row with the amount totals (none when no row is shown), and
// makes 打印 report the view. A fault is reported in a message box and leaves the grid as it
// was.
ViewOutcome showSummedView(QWidget* parent, GridInterface& grid, const SummedView& view);

} // namespace stock
