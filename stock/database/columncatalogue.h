#pragma once

#include "stock/database/storedform.h"

#include <QHash>
#include <QString>

class QSqlDatabase;

namespace stock {

// The kind of every column of an open warehouse, read from the declared types of its
// tables, so that a cursor hands out each value as the variant of its column's kind.
class ColumnCatalogue {
public:
    // Reads the declared types of every table of `db`; raises DatabaseError.
    static ColumnCatalogue read(QSqlDatabase& db);

    // `table` is the table a result column comes from; empty for a computed column, whose
    // kind is known only for the sums of the saved query 总库存表.
    ColumnKind kind(const QString& table, const QString& column) const;

private:
    QHash<QString, ColumnKind> kinds_; // "table\ncolumn", lower case
};

} // namespace stock
