/*
 * Turns driver errors into DatabaseError, and binds and runs statements through the abstract
 * Connection and Statement.
 */
#include "stock/database/connection.h"

#include "stock/database/databaseerror.h"

#include <QSqlError>

namespace stock {

DatabaseError engineError(const QSqlError& error)
{
    // The engine's own message comes first, then Qt's text, then a fixed message when both are
    // empty.
    const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return DatabaseError(reason.isEmpty() ? QStringLiteral("数据库操作失败。") : reason);
}

namespace detail {

void bindAll(Statement& statement, const QList<QVariant>& values)
{
    // A count mismatch raises before any value is bound.
    if (values.size() != statement.parameterCount())
        throw DatabaseError(QStringLiteral("参数个数不符：语句要 %1 个值，给了 %2 个。")
                                .arg(statement.parameterCount())
                                .arg(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(static_cast<int>(i), values[i]);
}

void run(Connection& connection, const QString& sql, const QList<QVariant>& values)
{
    const std::shared_ptr<Statement> statement = connection.prepare(sql);
    bindAll(*statement, values);
    // Each row is stepped over and dropped; the statement ends when its last shared pointer goes
    // at return.
    while (statement->step()) {
    }
}

} // namespace detail
} // namespace stock
