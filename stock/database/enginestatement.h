#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace stock::detail {

// One statement prepared on the engine's own handle of a connection, read through the
// engine's C interface: the listing reads a million lines, and going through Qt Sql would
// turn every column of every row into a QVariant first. The connection finalizes the
// statements still alive before it closes (see Connection::close).
class EngineStatement {
public:
    // Prepares `sql`, one statement only; raises DatabaseError with the engine's reason.
    EngineStatement(sqlite3* handle, const QString& sql);
    ~EngineStatement();
    EngineStatement(const EngineStatement&) = delete;
    EngineStatement& operator=(const EngineStatement&) = delete;

    // Binds `value` (as toStored makes it) to the parameter at `index`, from 0.
    void bind(int index, const QVariant& value);
    // Steps to the next row: false at the end. Raises DatabaseError.
    bool step();

    int columnCount() const;
    QString columnName(int column) const;  // as the statement names it, without a table prefix
    QString columnTable(int column) const; // the table it comes from; empty for a computed column
    // The current row's value at `column`: NULL as a null QVariant, a whole number as
    // qlonglong, a real as double and anything else as text.
    QVariant value(int column) const;

    void finalize();
    bool finalized() const { return statement_ == nullptr; }

private:
    [[noreturn]] void fail() const;

    sqlite3* handle_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace stock::detail
