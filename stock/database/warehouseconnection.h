#pragma once

#include "stock/database/stockdatabase.h"

#include <memory>

namespace stock {

// The program's one warehouse connection. There is none until a warehouse is chosen;
// choosing another replaces it, a failed sign-in and the main window's unload close it.

// The open warehouse; raises DatabaseError when none is open.
StockDatabase& warehouse();
bool hasWarehouse();
// Makes `database` the warehouse connection, closing the one held before.
void setWarehouse(std::unique_ptr<StockDatabase> database);
void closeWarehouse();

} // namespace stock
