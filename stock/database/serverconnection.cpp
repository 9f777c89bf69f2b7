#include "stock/database/serverconnection.h"

#include "stock/database/databaseerror.h"
#include "stock/database/serverschema.h"
#include "stock/database/serverstatement.h"

#include <QSqlDriver>
#include <QSqlError>
#include <atomic>
#include <libpq-fe.h>

namespace stock::detail {

namespace {

std::atomic<int> connectionCounter{0};

// The server's own words, first line: what a storekeeper can pass on to whoever keeps it.
QString serverReason(const QString& text)
{
    const QString reason = text.trimmed().section(u'\n', 0, 0).trimmed();
    return reason.isEmpty() ? QStringLiteral("数据库服务器没有给出原因。") : reason;
}

QString serverReason(const char* text)
{
    return serverReason(QString::fromUtf8(text));
}

} // namespace

ServerConnection::ServerConnection(ServerSetting setting, int number, QString templatePath)
    : setting_(std::move(setting)), number_(number), templatePath_(std::move(templatePath)),
      name_(QStringLiteral("stock-server-%1").arg(++connectionCounter))
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    if (!db_.isValid()) {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DatabaseError(QStringLiteral("没有 PostgreSQL 数据库驱动（QPSQL），无法连接数据库服务器。"));
    }
    db_.setHostName(setting_.host);
    db_.setPort(setting_.port);
    db_.setDatabaseName(setting_.database);
    db_.setUserName(setting_.user);
    db_.setConnectOptions(setting_.options);
    open_ = true;
    try {
        connect();
    } catch (const DatabaseError&) {
        close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw;
    }
}

ServerConnection::~ServerConnection()
{
    close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QString ServerConnection::schemaName() const
{
    return QStringLiteral("ck%1").arg(number_);
}

void ServerConnection::connect()
{
    if (!db_.open()) {
        const QString reason = serverReason(engineError(db_.lastError()).reason());
        throw DatabaseError(QStringLiteral("无法连接数据库服务器 %1：%2").arg(setting_.url, reason));
    }
    // The driver hands out the client library's connection under the library's type name
    // (its struct's name, or the typedef's in other Qt versions).
    const QVariant handle = db_.driver()->handle();
    const bool named = qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0;
    if (!named || !(handle_ = *static_cast<pg_conn* const*>(handle.constData()))) {
        disconnect();
        throw DatabaseError(QStringLiteral("数据库驱动没有给出服务器的连接。"));
    }
    lost_ = false;
    inTransaction_ = false;
    // The server's notices are not the program's output; a shutdown's warning is kept as the
    // reason a lost connection is reported with.
    endingReason_.clear();
    PQsetNoticeReceiver(handle_, &ServerConnection::noticed, this);
    // A connection set up only in part (no search path, no derived tables) is not used: the
    // next action starts again from the beginning.
    try {
        // Dates come back as the program stores them, and 32-bit reals exactly.
        execute(QStringLiteral("SET datestyle TO ISO, YMD"), {});
        execute(QStringLiteral("SET extra_float_digits TO 3"), {});
        execute(QStringLiteral("SET search_path TO ") + schemaName(), {});
        makeSchemaIfMissing();
        for (const QString& statement : serverSchema().temporary)
            execute(statement, {});
    } catch (const DatabaseError&) {
        disconnect();
        throw;
    }
}

void ServerConnection::makeSchemaIfMissing()
{
    const QString exists = QStringLiteral("select 1 from pg_namespace where nspname = $1");
    const QList<std::optional<QByteArray>> name{schemaName().toUtf8()};
    if (PQntuples(execute(exists, name).get()) > 0)
        return;
    // Two storekeepers choosing the same new warehouse at once: the second waits for the
    // first one's schema, then finds it.
    begin();
    try {
        execute(QStringLiteral("select pg_advisory_xact_lock(hashtext('stockry-warehouse'), $1)"),
                {QByteArray::number(number_)});
        if (PQntuples(execute(exists, name).get()) == 0) {
            execute(QStringLiteral("CREATE SCHEMA ") + schemaName(), {});
            for (const QString& statement : serverSchema().tables)
                execute(statement, {});
            for (const TemplateRows& table : templateRows(templatePath_, serverSchema().copiedTables)) {
                const QStringList markers(table.columns.size(), QStringLiteral("?"));
                const QString insert = QStringLiteral("insert into %1(%2) values(%3)")
                                           .arg(table.table, table.columns.join(u','), markers.join(u','));
                for (const QList<QVariant>& row : table.rows)
                    run(*this, insert, row);
            }
        }
        commit();
    } catch (const DatabaseError& e) {
        rollback();
        throw DatabaseError(QStringLiteral("无法在数据库服务器上建立仓库 %1：%2").arg(schemaName(), e.reason()));
    }
}

void ServerConnection::disconnect()
{
    handle_ = nullptr;
    db_.close();
}

void ServerConnection::requireOpen() const
{
    if (!open_)
        throw DatabaseError(QStringLiteral("数据库连接已关闭。"));
}

void ServerConnection::requireConnected()
{
    requireOpen();
    if (handle_ && !lost_ && PQstatus(handle_) == CONNECTION_OK)
        return;
    // The work of a transaction went with the connection: nothing may go on as if it had not.
    if (inTransaction_)
        throw DatabaseError(QStringLiteral("与数据库服务器的连接已断开，这次操作没有保存。"));
    disconnect();
    connect();
}

std::shared_ptr<Statement> ServerConnection::prepare(const QString& sql)
{
    requireOpen();
    const ServerText text = serverStatementText(sql);
    return std::make_shared<ServerStatement>(*this, text.sql, text.parameters);
}

std::shared_ptr<pg_result> ServerConnection::execute(const QString& sql, const QList<std::optional<QByteArray>>& values)
{
    requireOpen();
    if (!handle_ || lost_)
        throw DatabaseError(QStringLiteral("与数据库服务器的连接已断开。"));
    std::vector<const char*> parameters;
    parameters.reserve(static_cast<std::size_t>(values.size()));
    for (const std::optional<QByteArray>& value : values)
        parameters.push_back(value ? value->constData() : nullptr);
    const QByteArray text = sql.toUtf8();
    std::shared_ptr<pg_result> result(PQexecParams(handle_, text.constData(), static_cast<int>(parameters.size()),
                                                   nullptr, parameters.data(), nullptr, nullptr, 0),
                                      PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        failed(result.get());
    return result;
}

void ServerConnection::noticed(void* connection, const pg_result* notice)
{
    // A server that is shut down or restarts after a crash warns its clients first (an
    // operator intervention, class 57); the client library's own words after that only say
    // that the connection closed.
    const char* state = PQresultErrorField(notice, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
    if (state && primary && qstrncmp(state, "57", 2) == 0)
        static_cast<ServerConnection*>(connection)->endingReason_ = serverReason(primary);
}

void ServerConnection::failed(pg_result* result)
{
    // The client library's own failures carry no state code; the server's shutdown and the
    // connection's failures have theirs. The library may not have marked the connection yet.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const bool connectionGone = !state || qstrncmp(state, "08", 2) == 0 || qstrncmp(state, "57P", 3) == 0;
    if (connectionGone || PQstatus(handle_) != CONNECTION_OK) {
        lost_ = true;
        const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const QString reason = !endingReason_.isEmpty() ? endingReason_
                               : primary                ? serverReason(primary)
                                                        : serverReason(PQerrorMessage(handle_));
        throw DatabaseError(QStringLiteral("与数据库服务器的连接已断开：%1").arg(reason));
    }
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    throw DatabaseError(serverReason(primary ? primary : PQerrorMessage(handle_)));
}

QString ServerConnection::lockingSelect(const QString& select) const
{
    return select + QStringLiteral(" for update");
}

void ServerConnection::begin()
{
    requireConnected();
    execute(QStringLiteral("BEGIN"), {});
    inTransaction_ = true;
}

void ServerConnection::commit()
{
    requireOpen();
    if (lost_)
        throw DatabaseError(QStringLiteral("与数据库服务器的连接已断开，这次操作没有保存。"));
    // The server ends the transaction whether its commit succeeds or not.
    inTransaction_ = false;
    execute(QStringLiteral("COMMIT"), {});
}

void ServerConnection::rollback() noexcept
{
    if (inTransaction_ && handle_ && !lost_ && PQstatus(handle_) == CONNECTION_OK)
        PQclear(PQexec(handle_, "ROLLBACK"));
    inTransaction_ = false;
}

void ServerConnection::close()
{
    if (open_)
        disconnect();
    open_ = false;
}

} // namespace stock::detail
