/*
 * Shows a database failure's reason in a message box titled 错误提示.
 */
#include "stock/startup/databaseerrormessage.h"

#include "platform/dialogs.h"

namespace stock {

void showDatabaseError(QWidget* parent, const DatabaseError& error)
{
    platform::showMessage(parent, error.reason(), QStringLiteral("错误提示"));
}

} // namespace stock
