#pragma once

#include "stock/gridclient/gridinterface.h"
#include "stock/views/viewgrid.h"

class QWidget;

namespace stock {

// 显示库存: asks for the stock view's filter; when it is confirmed, shows the rows of 库存表
// it selects whose stock (入库数量 − 出库数量) is positive, then a 总计 row with the three
// amount totals of the rows shown. A stock beyond the 16-bit range is shown as the whole
// number it is. A fault is reported in a message box and leaves the grid as it was.
ViewOutcome showStockView(QWidget* parent, GridInterface& grid);

} // namespace stock
