#include "stock/startup/warehousesignin.h"

#include "platform/dialogs.h"
#include "platform/variant.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/accountrow.h"
#include "stock/rules/passworddigest.h"
#include "stock/startup/databaseerrormessage.h"
#include "stock/startup/form7.h"
#include "stock/startup/programend.h"
#include "stock/startup/programstate.h"

namespace stock {

namespace {

const QString kTitle = QStringLiteral("换库");

// The number read from the start of the answer, to the nearest 16-bit integer (ties to
// even); std::nullopt when it lies outside the 16-bit range.
std::optional<int> warehouseNumber(const QString& answer)
{
    try {
        return platform::roundToInt16(platform::leadingNumber(answer));
    } catch (const platform::AutomationError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<int> chooseWarehouseAndSignIn(QWidget* owner)
{
    ProgramState& state = programState();
    for (;;) {
        const QString answer =
            platform::inputBox(owner, QStringLiteral("请输入库号（输入-1退出程序）:"), kTitle, QStringLiteral("0"));
        const std::optional<int> number = warehouseNumber(answer);
        if (number == -1) {
            endProgram();
            return std::nullopt;
        }
        if (!number || *number < 0) {
            platform::showMessage(owner, QStringLiteral("错误的库号！"), kTitle);
            continue;
        }

        QString storedDigest;
        try {
            // The warehouse held before is let go as soon as another is opened.
            closeWarehouse();
            setWarehouse(openWarehouse(*number));
            const AccountRow account = readAccountRow(warehouse());
            state.accountUser = account.user;
            storedDigest = account.digest;
        } catch (const DatabaseError& e) {
            closeWarehouse();
            showDatabaseError(owner, e);
            continue;
        }

        Form7 signIn(owner);
        const bool confirmed = signIn.exec() == QDialog::Accepted;
        const bool accepted = confirmed && PasswordDigest(state.passwordBuffer) == storedDigest;
        // The typed password is not kept once checked.
        state.passwordBuffer.clear();
        if (accepted)
            return *number;
        closeWarehouse();
    }
}

} // namespace stock
