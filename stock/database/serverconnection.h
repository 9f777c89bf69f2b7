#pragma once

#include "stock/database/connection.h"
#include "stock/database/serversetting.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

struct pg_conn;
struct pg_result;

namespace stock::detail {

// An open warehouse on a PostgreSQL server: warehouse N is the schema ck<N> of the server's
// database, made (with the template's rows) the first time it is chosen. The connection is
// opened by Qt's driver; statements go through the server's client library on the
// driver's handle, with their values as true parameters.
class ServerConnection : public Connection {
public:
    // Connects, making the warehouse's schema when missing; raises DatabaseError.
    // `templatePath` is the template whose rows a new warehouse gets.
    ServerConnection(ServerSetting setting, int number, QString templatePath);
    ~ServerConnection() override;
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    void requireOpen() const override;
    void requireConnected() override;
    std::shared_ptr<Statement> prepare(const QString& sql) override;
    QString lockingSelect(const QString& select) const override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void close() override;
    bool isOpen() const override { return open_; }

    // Runs `sql` (in the server's dialect, $n parameters) with `values` (null: NULL) and
    // returns its whole result; raises DatabaseError with the server's reason.
    std::shared_ptr<pg_result> execute(const QString& sql, const QList<std::optional<QByteArray>>& values);

    QString schemaName() const; // ck<N>

private:
    void connect();
    void disconnect();
    void makeSchemaIfMissing();
    [[noreturn]] void failed(pg_result* result);
    // Receives the server's notices, which the program shows nowhere: keeps the reason the
    // server gives for ending the connection.
    static void noticed(void* connection, const pg_result* notice);

    ServerSetting setting_;
    int number_;
    QString templatePath_;
    QString name_; // the Qt connection name
    QSqlDatabase db_;
    pg_conn* handle_ = nullptr;
    bool open_ = false;
    bool lost_ = false;
    bool inTransaction_ = false;
    // Why the server ended the connection, as it said just before it went; empty when it said nothing.
    QString endingReason_;
};

} // namespace stock::detail
