#pragma once

#include "stock/database/columncatalogue.h"
#include "stock/database/connection.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace stock::detail {

// One statement prepared on the engine's own handle of a warehouse file, read through the
// engine's C interface: the listing reads a million lines, and going through Qt Sql would
// turn every column of every row into a QVariant first. The connection finalizes the
// statements still alive before it closes (see FileConnection::close).
class FileStatement : public Statement {
public:
    // Prepares `sql`, one statement only; raises DatabaseError with the engine's reason.
    // `catalogue` gives the kinds of the columns and must outlive the statement.
    FileStatement(sqlite3* handle, const QString& sql, const ColumnCatalogue& catalogue);
    ~FileStatement() override;
    FileStatement(const FileStatement&) = delete;
    FileStatement& operator=(const FileStatement&) = delete;

    void bind(int index, const QVariant& value) override;
    int parameterCount() const override;
    bool step() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    ColumnKind columnKind(int column) const override;
    QVariant value(int column) const override;

    void finalize();

private:
    [[noreturn]] void fail() const;
    QString columnTable(int column) const; // empty for a computed column

    sqlite3* handle_;
    const ColumnCatalogue& catalogue_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace stock::detail
