#pragma once

#include "stock/gridclient/gridinterface.h"
#include "stock/rules/listedline.h"
#include "stock/views/listingrows.h"
#include "stock/views/viewgrid.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace stock {

class StockDatabase;
class ViewProgress;

// The lines of 入出库表 that `filterClause` (the movement view's filter) selects, handed to
// `take` one by one in ascending ID; the line handed over is reused for the next. Every value
// the listing shows is read and checked here, so that a fault (a rejected filter, an engine
// failure) raises DatabaseError before the caller changes anything. A NULL or a value that
// cannot be read or converted is no fault: it marks its column damaged on the line, so that
// every line can still be listed.
void readListedLines(StockDatabase& database, const QString& filterClause, ViewProgress& progress,
                     const std::function<void(const ListedLine&)>& take);
// The same lines, all of them kept.
std::vector<ListedLine> readListedLines(StockDatabase& database, const QString& filterClause, ViewProgress& progress);

// The listing in the grid: its ten columns, then the rows of `rows`, which are read back
// (and so released) as they are written. The grid is given its row count once, before the
// first line is written.
void fillMovementGrid(GridInterface& grid, ListingRows& rows, ViewProgress& progress);

// 显示入出库单: asks for the movement view's filter; when it is confirmed, lists the lines it
// selects in the grid and rebuilds 库存表 and 月统计表 from exactly those lines. A fault is
// reported in a message box and changes nothing. Damaged values are shown empty and one
// message after the listing names their lines.
//
// The lines are grouped for the derived tables while they are read, and only what the grid
// shows of them is kept until it is filled. The derived tables are written (in their one
// transaction) before the grid is filled: the grid takes values that were read and checked,
// while the engine can still refuse the transaction, and then the grid still shows what the
// tables hold. Should the grid refuse
// the listing all the same, the message says that the tables were rebuilt.
ViewOutcome showMovementListing(QWidget* parent, GridInterface& grid);

} // namespace stock
