#pragma once

#include "stock/gridclient/gridinterface.h"
#include "stock/rules/listedline.h"
#include "stock/views/viewgrid.h"

#include <QString>
#include <vector>

class QWidget;

namespace stock {

class StockDatabase;
class ViewProgress;

// The lines of 入出库表 that `filterClause` (the movement view's filter) selects,
// in ascending ID. Every value the listing shows is read and checked here, so that a fault
// (a rejected filter, an engine failure) raises DatabaseError before anything is changed. A
// NULL or a value that cannot be read or converted is no fault: it marks its column damaged
// on the line, so that every line can still be listed.
std::vector<ListedLine> readListedLines(StockDatabase& database, const QString& filterClause, ViewProgress& progress);

// The listing in the grid: its ten columns, then one row per line, the grid growing by one
// row before each line is written.
void fillMovementGrid(GridInterface& grid, const std::vector<ListedLine>& lines, ViewProgress& progress);

// 显示入出库单: asks for the movement view's filter; when it is confirmed, lists the lines it
// selects in the grid and rebuilds 库存表 and 月统计表 from exactly those lines. A fault is
// reported in a message box and changes nothing. Damaged values are shown empty and one
// message after the listing names their lines.
//
// The derived tables are written (in their one transaction) before the grid is filled: the
// grid takes values that were read and checked, while the engine can still refuse the
// transaction, and then the grid still shows what the tables hold. Should the grid refuse
// the listing all the same, the message says that the tables were rebuilt.
ViewOutcome showMovementListing(QWidget* parent, GridInterface& grid);

} // namespace stock
