/*
 * Reads the first row of 账号. Any DatabaseError raised inside, including this function's own
 * checks, is re-raised with the warehouse's name in front.
 */
#include "stock/rules/accountrow.h"

#include "stock/database/stockdatabase.h"
#include "stock/database/warehousenames.h"


namespace stock {

AccountRow readAccountRow(StockDatabase& database)
{
    // A database with no file path is named as a warehouse, and one with a file path as a
    // warehouse file; both use displayName.
    const QString where = database.filePath().isEmpty() ? QStringLiteral("仓库 %1").arg(database.displayName())
                                                        : QStringLiteral("仓库文件 %1").arg(database.displayName());
    try {
        Cursor account = database.query(QStringLiteral("select * from 账号"));
        if (account.eof())
            throw DatabaseError(QStringLiteral("账号表中没有账号。"));
        const platform::Variant user = account.field(names::kUser);
        const platform::Variant digest = account.field(names::kPassword);
        if (user.isNull() || digest.isNull())
            throw DatabaseError(QStringLiteral("账号表中的用户或密码为空。"));
        return {user.toText(), digest.toText()};
    } catch (const DatabaseError& e) {
        throw DatabaseError(QStringLiteral("无法读取%1中的账号：%2").arg(where + u' ', e.reason()));
    }
}

} // namespace stock
