#pragma once

#include "stock/gridclient/gridinterface.h"
#include "stock/views/viewgrid.h"

class QWidget;

namespace stock {

// 显示月统计: asks for the monthly view's filter; when it is confirmed, shows the rows of
// 月统计表 it selects in the order they were inserted (the order in which each month first
// occurred in the last movement listing), then a 总计 row, and makes 打印 report this view.
// A fault is reported in a message box and leaves the grid as it was.
ViewOutcome showMonthlyView(QWidget* parent, GridInterface& grid);

} // namespace stock
