#pragma once

#include "stock/database/stockdatabase.h"

#include <memory>

namespace stock {

// The program's one warehouse connection. There is none until a warehouse is chosen;
// choosing another replaces it, a failed sign-in and the main window's unload close it.

// Opens warehouse `number`: on the server when stockry.conf names one (see serverSetting),
// else the file ck<number>.mdb, made from the template when missing. Raises DatabaseError.
std::unique_ptr<StockDatabase> openWarehouse(int number);

// The open warehouse; raises DatabaseError when none is open.
StockDatabase& warehouse();
bool hasWarehouse();
// Makes `database` the warehouse connection, closing the one held before.
void setWarehouse(std::unique_ptr<StockDatabase> database);
void closeWarehouse();

} // namespace stock
