/*
 * Holds a libpq connection for tests, owned by a unique_ptr that calls PQfinish, and keeps the
 * server's last error message. Each statement runs through PQexec with its result freed by PQclear
 * when the scope ends; a refusal stores PQerrorMessage, trimmed of its trailing newline, in
 * error_.
 */
#include "tests/support/serversession.h"

#include <libpq-fe.h>

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

} // namespace

ServerSession::ServerSession(const QString& url) : connection_(PQconnectdb(url.toUtf8().constData()), &PQfinish)
{
    if (!isOpen())
        error_ = QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed();
}

bool ServerSession::isOpen() const
{
    // A default-constructed session has a null connection, checked before PQstatus is asked.
    return connection_ && PQstatus(connection_.get()) == CONNECTION_OK;
}

bool ServerSession::run(const QString& sql)
{
    const Result result(PQexec(connection_.get(), sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return true;
    error_ = QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed();
    return false;
}

QString ServerSession::value(const QString& sql)
{
    const Result result(PQexec(connection_.get(), sql.toUtf8().constData()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        error_ = QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed();
        return {};
    }
    // A query with no rows gives a null QString, the same as a refused one.
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) : QString();
}
