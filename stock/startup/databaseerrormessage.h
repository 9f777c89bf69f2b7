#pragma once

#include "stock/database/databaseerror.h"

class QWidget;

namespace stock {

// Reports a database failure the way every caller does: a message box titled "错误提示"
// with the reason. The caller abandons its operation and the program keeps running.
void showDatabaseError(QWidget* parent, const DatabaseError& error);

} // namespace stock
