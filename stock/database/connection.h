#pragma once

#include "stock/database/columncatalogue.h"
#include "stock/database/databaseerror.h"
#include "stock/database/enginestatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>
#include <vector>

namespace stock::detail {

// One open engine connection to a warehouse file, shared by the StockDatabase that opened
// it and the cursors opened on it, so that no cursor outlives the engine objects it uses.
struct Connection {
    explicit Connection(const QString& filePath); // opens; raises DatabaseError
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void close();             // finalizes the statements still alive first
    void requireOpen() const; // raises DatabaseError when closed

    // Prepares `sql` on the engine's own handle; raises DatabaseError.
    std::shared_ptr<EngineStatement> prepare(const QString& sql);

    QString filePath;
    QString name; // the Qt connection name
    QSqlDatabase db;
    ColumnCatalogue catalogue;
    bool open = false;

private:
    void openFile();

    sqlite3* handle_ = nullptr;
    std::vector<std::weak_ptr<EngineStatement>> statements_;
};

} // namespace stock::detail

namespace stock {

// The engine's own reason for a failure.
DatabaseError engineError(const QSqlError& error);

} // namespace stock
