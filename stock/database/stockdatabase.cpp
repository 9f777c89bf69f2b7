#include "stock/database/stockdatabase.h"

#include "stock/database/connection.h"
#include "stock/database/filtertext.h"
#include "stock/database/storedform.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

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

StockDatabase::StockDatabase(const QString& filePath) : filePath_(filePath)
{
    if (!QFileInfo(filePath).isFile())
        throw DatabaseError(QStringLiteral("找不到数据库文件 %1。").arg(QDir::toNativeSeparators(filePath)));
    connection_ = std::make_shared<detail::Connection>(filePath);
}

StockDatabase::~StockDatabase()
{
    close();
}

bool StockDatabase::isOpen() const
{
    return connection_->open;
}

void StockDatabase::execute(const QString& sql, const QList<platform::Variant>& values)
{
    connection_->requireOpen();
    const QList<QVariant> stored = storedValues(values);
    QSqlQuery statement(connection_->db);
    if (!statement.prepare(sql))
        throw engineError(statement.lastError());
    for (qsizetype i = 0; i < stored.size(); ++i)
        statement.bindValue(static_cast<int>(i), stored[i]);
    if (!statement.exec())
        throw engineError(statement.lastError());
}

Cursor StockDatabase::query(const QString& sql, const QList<platform::Variant>& values)
{
    return Cursor(connection_, sql, storedValues(values));
}

Cursor StockDatabase::queryFiltered(const QString& fixedSelect, const QString& filterClause, const QString& fixedTail)
{
    return Cursor(connection_, fixedSelect + translateDateLiterals(filterClause) + fixedTail, {});
}

void StockDatabase::close()
{
    connection_->close();
}

StockDatabase::Transaction::Transaction(StockDatabase& database) : connection_(database.connection_)
{
    connection_->requireOpen();
    if (!connection_->db.transaction())
        throw engineError(connection_->db.lastError());
}

StockDatabase::Transaction::~Transaction()
{
    if (!finished_ && connection_->open)
        connection_->db.rollback();
}

void StockDatabase::Transaction::commit()
{
    connection_->requireOpen();
    if (finished_)
        throw DatabaseError(QStringLiteral("事务已经结束。"));
    if (!connection_->db.commit())
        throw engineError(connection_->db.lastError());
    finished_ = true;
}

} // namespace stock
