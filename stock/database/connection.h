#pragma once

#include "stock/database/storedform.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QSqlError;

namespace stock {

class DatabaseError;
// The reason Qt's driver gives for a failure.
DatabaseError engineError(const QSqlError& error);

} // namespace stock

namespace stock::detail {

// One statement prepared on an engine, read row by row. Values come and go in the stored
// form (see toStored): NULL as a null QVariant, a whole number as qlonglong, a real as
// double and anything else as text.
class Statement {
public:
    virtual ~Statement() = default;

    // Binds `value` to the parameter at `index`, from 0, before the first step.
    virtual void bind(int index, const QVariant& value) = 0;
    virtual int parameterCount() const = 0;
    // Steps to the next row (the first step runs the statement): false at the end. Raises
    // DatabaseError with the engine's reason.
    virtual bool step() = 0;

    // The result's columns, known once the statement has stepped.
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0; // without a table prefix
    virtual ColumnKind columnKind(int column) const = 0;
    // The current row's value at `column`.
    virtual QVariant value(int column) const = 0;
};

// One open connection to a warehouse, shared by the StockDatabase that opened it and the
// cursors opened on it, so that no cursor outlives what its statement uses. It speaks its
// engine's dialect: the program's statements are written once, with ? placeholders.
class Connection {
public:
    virtual ~Connection() = default;

    // Raises DatabaseError when closed.
    virtual void requireOpen() const = 0;
    // As requireOpen, and before a statement runs: a server connection that was lost is
    // made again here, unless it was lost inside a transaction, whose work is gone with it.
    virtual void requireConnected() = 0;
    // Prepares `sql`, one statement only; raises DatabaseError.
    virtual std::shared_ptr<Statement> prepare(const QString& sql) = 0;
    // `select` made to keep the rows it reads locked until the transaction ends.
    virtual QString lockingSelect(const QString& select) const = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;

    virtual void close() = 0; // ends the statements still alive first
    virtual bool isOpen() const = 0;
};

// Binds `values` to the parameters of `statement`, which must take exactly as many.
void bindAll(Statement& statement, const QList<QVariant>& values);
// Runs `sql` with `values` bound, to its end.
void run(Connection& connection, const QString& sql, const QList<QVariant>& values = {});

} // namespace stock::detail
