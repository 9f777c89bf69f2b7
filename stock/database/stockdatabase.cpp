/*
 * Puts one warehouse, a file or a server schema, behind a shared detail::Connection, and converts
 * the program's variants to their stored form before any statement sees them. Cursors and
 * Transactions hold the same shared connection, so it outlives the StockDatabase that made them,
 * although the destructor still closes it. A Transaction begins on construction and rolls back on
 * destruction unless commit() ran.
 */
#include "stock/database/stockdatabase.h"

#include "stock/database/fileconnection.h"
#include "stock/database/filtertext.h"
#include "stock/database/serverconnection.h"
#include "stock/database/storedform.h"

#include <QDir>
#include <QFileInfo>

namespace stock {

namespace {

QList<QVariant> storedValues(const QList<platform::Variant>& values)
{
    QList<QVariant> stored;
    stored.reserve(values.size());
    for (const platform::Variant& v : values)
        stored.append(toStored(v));
    return stored;
}

} // namespace

StockDatabase::StockDatabase(const QString& filePath)
    : filePath_(filePath), displayName_(QDir::toNativeSeparators(filePath))
{
    if (!QFileInfo(filePath).isFile())
        throw DatabaseError(QStringLiteral("找不到数据库文件 %1。").arg(displayName_));
    // The file is checked first so a missing path raises an error naming it instead of reaching
    // the engine.
    connection_ = std::make_shared<detail::FileConnection>(filePath);
}

StockDatabase::StockDatabase(const ServerSetting& server, int number, const QString& templatePath)
    : displayName_(QStringLiteral("ck%1（%2）").arg(number).arg(server.url))
{
    connection_ = std::make_shared<detail::ServerConnection>(server, number, templatePath);
}

StockDatabase::~StockDatabase()
{
    close();
}

bool StockDatabase::isOpen() const
{
    return connection_->isOpen();
}

void StockDatabase::execute(const QString& sql, const QList<platform::Variant>& values)
{
    // Values are converted before the connection is required, so a value that cannot be stored
    // raises before any connection work.
    const QList<QVariant> stored = storedValues(values);
    connection_->requireConnected();
    detail::run(*connection_, sql, stored);
}

Cursor StockDatabase::query(const QString& sql, const QList<platform::Variant>& values)
{
    return Cursor(connection_, sql, storedValues(values));
}

Cursor StockDatabase::queryForUpdate(const QString& sql, const QList<platform::Variant>& values)
{
    return Cursor(connection_, connection_->lockingSelect(sql), storedValues(values));
}

Cursor StockDatabase::queryFiltered(const QString& fixedSelect, const QString& filterClause, const QString& fixedTail)
{
    // Only the filter is rewritten by translateDateLiterals; the fixed parts pass unchanged and no
    // values are bound.
    return Cursor(connection_, fixedSelect + translateDateLiterals(filterClause) + fixedTail, {});
}

void StockDatabase::close()
{
    connection_->close();
}

StockDatabase::Transaction::Transaction(StockDatabase& database) : connection_(database.connection_)
{
    connection_->begin();
}

StockDatabase::Transaction::~Transaction()
{
    if (!finished_)
        connection_->rollback();
}

void StockDatabase::Transaction::commit()
{
    connection_->requireOpen();
    // A second commit raises here instead of committing twice; the destructor then does nothing.
    if (finished_)
        throw DatabaseError(QStringLiteral("事务已经结束。"));
    connection_->commit();
    finished_ = true;
}

} // namespace stock
