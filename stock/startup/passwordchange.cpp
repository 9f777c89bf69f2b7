/*
 * Loads the account's user and digest into the shared program state, where Form8 reads the digest
 * when it is constructed, then runs that dialog modally.
 */
#include "stock/startup/passwordchange.h"

#include "stock/database/warehouseconnection.h"
#include "stock/rules/accountrow.h"
#include "stock/startup/databaseerrormessage.h"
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
    // Reset only after a successful read, so after exec it tells whether this dialog changed the
    // password.
    state.passwordChanged = false;
    // 确定 stores the new digest itself before the dialog closes.
    Form8 dialog(owner);
    dialog.exec();
}

} // namespace stock
