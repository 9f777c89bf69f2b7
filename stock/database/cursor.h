#pragma once

#include "platform/variant.h"
#include "stock/database/storedform.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace stock {

namespace detail {
class Connection;
class Statement;
} // namespace detail

// A forward-only, read-only row cursor over the result of a query. It stands on the first
// row when opened (or at the end of an empty result, where it is also at the start).
class Cursor {
public:
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    ~Cursor();

    bool eof() const; // past the last row
    bool bof() const; // before the first row: only an empty result
    void moveNext();
    // Starts again from the first row by running the query again.
    void moveFirst();
    // The current row's value of the column `name` (case-insensitive), as the variant of the
    // column's kind; Null for a NULL. A value the kind cannot hold raises UnreadableValueError.
    platform::Variant field(const QString& name) const;
    // The position of the column `name` (case-insensitive) in every row of this cursor, so that
    // a loop over many rows looks it up once; a missing column raises DatabaseError.
    int column(const QString& name) const;
    // The names of the result's columns, in order.
    QList<QString> columnNames() const;
    // The current row's value of the column at `column`, as field(name) gives it.
    platform::Variant field(int column) const;
    void close();

private:
    friend class StockDatabase;
    Cursor(std::shared_ptr<detail::Connection> connection, QString sql, QList<QVariant> bound);
    void run();
    void fetch();
    void requireUsable() const;
    void requireRow() const;

    std::shared_ptr<detail::Connection> connection_;
    QString sql_;
    QList<QVariant> bound_;
    std::shared_ptr<detail::Statement> statement_;
    QList<ColumnKind> kinds_;
    QList<QString> names_; // as the messages about unreadable values name the columns
    qsizetype position_ = 0;
    bool eof_ = true;
};

} // namespace stock
