/*
 * Wraps one statement prepared through the SQLite C interface. The constructor prepares it from
 * UTF-16 text and refuses any second statement. bind maps a QVariant's type onto the engine's
 * typed binds, step advances row by row, and value reads each column back by the type the engine
 * stored. Column kinds come from the shared catalogue, looked up by source table and bare column
 * name. Every engine failure is thrown as DatabaseError carrying the handle's latest message.
 */
#include "stock/database/filestatement.h"

#include "stock/database/databaseerror.h"

#include <sqlite3.h>

namespace stock::detail {

namespace {

QString utf16Text(const void* text)
{
    // A null pointer from the engine gives a null QString. Otherwise the text is read up to its
    // terminating zero.
    return text ? QString(static_cast<const QChar*>(text)) : QString();
}

} // namespace

FileStatement::FileStatement(sqlite3* handle, const QString& sql, const ColumnCatalogue& catalogue)
    : handle_(handle), catalogue_(catalogue)
{
    const void* tail = nullptr;
    // The length is in bytes, two per UTF-16 unit: 10 characters pass as 20. tail is set to just
    // past the first statement.
    if (sqlite3_prepare16_v2(handle_, sql.utf16(), int(sql.size() * sizeof(char16_t)), &statement_, &tail) != SQLITE_OK)
        fail();
    // What follows the first statement must be blanks only: a filter's text never adds one.
    const auto* rest = static_cast<const char16_t*>(tail);
    const auto* end = reinterpret_cast<const char16_t*>(sql.utf16()) + sql.size();
    // "select 1; " leaves only a blank, which trims to empty and is accepted. "select 1; delete …"
    // leaves text and is refused.
    if (rest && !QStringView(rest, end).trimmed().isEmpty()) {
        // A throwing constructor runs no destructor, so the prepared statement is released here.
        finalize();
        throw DatabaseError(QStringLiteral("一次只能执行一条语句。"));
    }
}

FileStatement::~FileStatement()
{
    finalize();
}

void FileStatement::finalize()
{
    // sqlite3_finalize on a null pointer does nothing, so a connection's close followed by the
    // destructor finalizes only once.
    sqlite3_finalize(statement_);
    statement_ = nullptr;
}

void FileStatement::fail() const
{
    const QString reason = utf16Text(sqlite3_errmsg16(handle_));
    throw DatabaseError(reason.isEmpty() ? QStringLiteral("数据库操作失败。") : reason);
}

void FileStatement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        // Engine parameters count from 1, so index 0 binds parameter 1.
        rc = sqlite3_bind_null(statement_, index + 1);
    } else {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int: rc = sqlite3_bind_int64(statement_, index + 1, value.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(statement_, index + 1, value.toDouble()); break;
        // Every other type, such as a string, a date or a bool, is bound as its toString text.
        default: {
            const QString text = value.toString();
            // SQLITE_TRANSIENT makes the engine copy the text, because this local QString goes
            // away before the statement steps.
            rc = sqlite3_bind_text16(statement_, index + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                                     SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

int FileStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(statement_);
}

bool FileStatement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

int FileStatement::columnCount() const
{
    return sqlite3_column_count(statement_);
}

QString FileStatement::columnName(int column) const
{
    const QString name = utf16Text(sqlite3_column_name16(statement_, column));
    // Only the part after the last dot is kept: "items.qty" gives "qty". A name without a dot
    // gives -1 + 1 = 0, so the whole name.
    return name.mid(name.lastIndexOf(u'.') + 1);
}

QString FileStatement::columnTable(int column) const
{
    return utf16Text(sqlite3_column_table_name16(statement_, column));
}

ColumnKind FileStatement::columnKind(int column) const
{
    return catalogue_.kind(columnTable(column), columnName(column));
}

QVariant FileStatement::value(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(statement_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement_, column));
    default: {
        // The stored UTF-8 decoded here: the engine's own conversion to UTF-16 costs several
        // times as much, paid by every text of a long listing or catalogue.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        const int bytes = sqlite3_column_bytes(statement_, column);
        return QVariant(QString::fromUtf8(text, bytes));
    }
    }
}

} // namespace stock::detail
