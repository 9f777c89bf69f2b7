#include "stock/database/fileconnection.h"

#include "stock/database/databaseerror.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>

namespace stock::detail {

namespace {

std::atomic<int> connectionCounter{0};

} // namespace

FileConnection::FileConnection(const QString& path)
    : filePath_(path), name_(QStringLiteral("stock-warehouse-%1").arg(++connectionCounter))
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    try {
        openFile();
    } catch (const DatabaseError& e) {
        close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DatabaseError(
            QStringLiteral("无法打开数据库文件 %1：%2").arg(QDir::toNativeSeparators(filePath_), e.reason()));
    }
}

void FileConnection::openFile()
{
    // mode=rw: open an existing file only, never create an empty one in its place.
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db_.setDatabaseName(QUrl::fromLocalFile(filePath_).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!db_.open())
        throw engineError(db_.lastError());
    open_ = true;
    // The engine reads the file only when asked for something: make it read the schema now,
    // so that a file that is not a database is refused here.
    {
        QSqlQuery probe(db_);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
            throw engineError(probe.lastError());
    }
    catalogue_ = ColumnCatalogue::read(db_);
    // The driver hands out its engine handle under the engine's own type name.
    const QVariant handle = db_.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !(handle_ = *static_cast<sqlite3* const*>(handle.constData())))
        throw DatabaseError(QStringLiteral("数据库驱动没有给出引擎的连接。"));
}

std::shared_ptr<Statement> FileConnection::prepare(const QString& sql)
{
    requireOpen();
    std::erase_if(statements_, [](const std::weak_ptr<FileStatement>& s) { return s.expired(); });
    auto statement = std::make_shared<FileStatement>(handle_, sql, catalogue_);
    statements_.push_back(statement);
    return statement;
}

void FileConnection::begin()
{
    requireOpen();
    if (!db_.transaction())
        throw engineError(db_.lastError());
}

void FileConnection::commit()
{
    requireOpen();
    if (!db_.commit())
        throw engineError(db_.lastError());
}

void FileConnection::rollback() noexcept
{
    if (open_)
        db_.rollback();
}

FileConnection::~FileConnection()
{
    close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void FileConnection::close()
{
    for (const std::weak_ptr<FileStatement>& s : statements_) {
        if (const std::shared_ptr<FileStatement> statement = s.lock())
            statement->finalize();
    }
    statements_.clear();
    handle_ = nullptr;
    if (open_)
        db_.close();
    open_ = false;
}

void FileConnection::requireOpen() const
{
    if (!open_)
        throw DatabaseError(QStringLiteral("数据库连接已关闭。"));
}

} // namespace stock::detail
