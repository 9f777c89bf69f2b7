#include "stock/startup/passwordchange.h"

#include "stock/database/warehouseconnection.h"
#include "stock/startup/accountrow.h"
#include "stock/startup/form8.h"
#include "stock/startup/programstate.h"

namespace stock {

void changePassword(QWidget* owner)
{
    ProgramState& state = programState();
    try {
        const AccountRow account = readAccountRow(warehouse());
        state.accountUser = account.user;
        state.passwordBuffer = account.digest;
    } catch (const DatabaseError& e) {
        showDatabaseError(owner, e);
        return;
    }
    state.passwordChanged = false;
    {
        Form8 dialog(owner);
        dialog.exec();
    }
    if (!state.passwordChanged)
        return;
    try {
        // No where clause: the table holds the one account.
        warehouse().execute(QStringLiteral("update  账号 set 密码=?"), {platform::Variant(state.passwordBuffer)});
    } catch (const DatabaseError& e) {
        showDatabaseError(owner, e);
    }
}

} // namespace stock
