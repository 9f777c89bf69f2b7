#include "stock/database/connection.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>

namespace stock {

DatabaseError engineError(const QSqlError& error)
{
    const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return DatabaseError(reason.isEmpty() ? QStringLiteral("数据库操作失败。") : reason);
}

namespace detail {

namespace {

std::atomic<int> connectionCounter{0};

} // namespace

Connection::Connection(const QString& path)
    : filePath(path), name(QStringLiteral("stock-warehouse-%1").arg(++connectionCounter))
{
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    try {
        openFile();
    } catch (const DatabaseError& e) {
        close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError(
            QStringLiteral("无法打开数据库文件 %1：%2").arg(QDir::toNativeSeparators(filePath), e.reason()));
    }
}

void Connection::openFile()
{
    // mode=rw: open an existing file only, never create an empty one in its place.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!db.open())
        throw engineError(db.lastError());
    open = true;
    // The engine reads the file only when asked for something: make it read the schema now,
    // so that a file that is not a database is refused here.
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
            throw engineError(probe.lastError());
    }
    catalogue = ColumnCatalogue::read(db);
    // The driver hands out its engine handle under the engine's own type name.
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !(handle_ = *static_cast<sqlite3* const*>(handle.constData())))
        throw DatabaseError(QStringLiteral("数据库驱动没有给出引擎的连接。"));
}

std::shared_ptr<EngineStatement> Connection::prepare(const QString& sql)
{
    requireOpen();
    std::erase_if(statements_, [](const std::weak_ptr<EngineStatement>& s) { return s.expired(); });
    auto statement = std::make_shared<EngineStatement>(handle_, sql);
    statements_.push_back(statement);
    return statement;
}

Connection::~Connection()
{
    close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void Connection::close()
{
    for (const std::weak_ptr<EngineStatement>& s : statements_) {
        if (const std::shared_ptr<EngineStatement> statement = s.lock())
            statement->finalize();
    }
    statements_.clear();
    handle_ = nullptr;
    if (open)
        db.close();
    open = false;
}

void Connection::requireOpen() const
{
    if (!open)
        throw DatabaseError(QStringLiteral("数据库连接已关闭。"));
}

} // namespace detail
} // namespace stock
