/*
 * Reads the rows of one query forward only, over a shared connection. The constructor runs the
 * statement and steps to the first row, moveNext steps on, and moveFirst runs the query again from
 * the start with the same bound values. Column names and kinds are read from the statement after
 * its first step, and field converts each stored value with fromStored. After close, every reading
 * or moving call raises DatabaseError.
 */
#include "stock/database/cursor.h"

#include "stock/database/connection.h"
#include "stock/database/databaseerror.h"

namespace stock {

Cursor::Cursor(std::shared_ptr<detail::Connection> connection, QString sql, QList<QVariant> bound)
    : connection_(std::move(connection)), sql_(std::move(sql)), bound_(std::move(bound))
{
    run();
}

Cursor::Cursor(Cursor&&) noexcept = default;

Cursor& Cursor::operator=(Cursor&& other) noexcept
{
    // The old statement goes before the old connection it ran on may go.
    statement_ = std::move(other.statement_);
    connection_ = std::move(other.connection_);
    sql_ = std::move(other.sql_);
    bound_ = std::move(other.bound_);
    kinds_ = std::move(other.kinds_);
    names_ = std::move(other.names_);
    position_ = other.position_;
    eof_ = other.eof_;
    return *this;
}

Cursor::~Cursor()
{
    // The statement must go before the connection it runs on.
    statement_.reset();
}

void Cursor::run()
{
    connection_->requireConnected();
    // The old statement is ended before a new one is prepared on the same connection.
    statement_.reset();
    statement_ = connection_->prepare(sql_);
    detail::bindAll(*statement_, bound_);
    position_ = 0;
    // A server tells the result's columns once the statement has run.
    fetch();
    kinds_.clear();
    names_.clear();
    for (int i = 0; i < statement_->columnCount(); ++i) {
        names_.append(statement_->columnName(i));
        kinds_.append(statement_->columnKind(i));
    }
}

void Cursor::fetch()
{
    // Each step sets eof_, so for a query with no rows it is already true after run.
    eof_ = !statement_->step();
}

void Cursor::requireUsable() const
{
    if (!statement_)
        throw DatabaseError(QStringLiteral("记录集已关闭。"));
    connection_->requireOpen();
}

void Cursor::requireRow() const
{
    requireUsable();
    if (eof_)
        throw DatabaseError(QStringLiteral("没有当前记录：已到记录集的末尾。"));
}

bool Cursor::eof() const
{
    requireUsable();
    return eof_;
}

bool Cursor::bof() const
{
    requireUsable();
    // Only an empty result is at its start and its end at once; position_ counts the moves since
    // the last run.
    return eof_ && position_ == 0;
}

void Cursor::moveNext()
{
    requireRow();
    ++position_;
    fetch();
}

void Cursor::moveFirst()
{
    requireUsable();
    // Running the query again reads the data as it is now, not the rows read before.
    run();
}

int Cursor::column(const QString& name) const
{
    requireUsable();
    // Names match ignoring case, and the first match wins.
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    throw DatabaseError(QStringLiteral("记录集中没有列 %1。").arg(name));
}

QList<QString> Cursor::columnNames() const
{
    requireUsable();
    return names_;
}

platform::Variant Cursor::field(const QString& name) const
{
    requireRow();
    return field(column(name));
}

platform::Variant Cursor::field(int column) const
{
    requireRow();
    if (column < 0 || column >= kinds_.size())
        throw DatabaseError(QStringLiteral("记录集中没有第 %1 列。").arg(column + 1));
    return fromStored(kinds_[column], statement_->value(column), names_[column]);
}

void Cursor::close()
{
    statement_.reset();
}

} // namespace stock
