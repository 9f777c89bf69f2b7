#include "stock/database/cursor.h"

#include "stock/database/connection.h"

#include <QSqlField>
#include <QSqlQuery>

namespace stock {

Cursor::Cursor(std::shared_ptr<detail::Connection> connection, QString sql, QList<QVariant> bound)
    : connection_(std::move(connection)), sql_(std::move(sql)), bound_(std::move(bound))
{
    run();
}

Cursor::Cursor(Cursor&&) noexcept = default;

Cursor& Cursor::operator=(Cursor&& other) noexcept
{
    // The old query goes before the old connection it ran on may go.
    query_ = std::move(other.query_);
    connection_ = std::move(other.connection_);
    sql_ = std::move(other.sql_);
    bound_ = std::move(other.bound_);
    record_ = std::move(other.record_);
    kinds_ = std::move(other.kinds_);
    names_ = std::move(other.names_);
    position_ = other.position_;
    eof_ = other.eof_;
    return *this;
}

Cursor::~Cursor()
{
    // The query must go before the connection it runs on.
    query_.reset();
}

void Cursor::run()
{
    connection_->requireOpen();
    query_ = std::make_unique<QSqlQuery>(connection_->db);
    query_->setForwardOnly(true);
    if (!query_->prepare(sql_))
        throw engineError(query_->lastError());
    for (qsizetype i = 0; i < bound_.size(); ++i)
        query_->bindValue(static_cast<int>(i), bound_[i]);
    if (!query_->exec())
        throw engineError(query_->lastError());
    record_ = query_->record();
    kinds_.clear();
    names_.clear();
    for (int i = 0; i < record_.count(); ++i) {
        const QSqlField f = record_.field(i);
        kinds_.append(connection_->catalogue.kind(f.tableName(), f.name()));
        names_.append(f.name());
    }
    position_ = 0;
    fetch();
}

void Cursor::fetch()
{
    eof_ = !query_->next();
    if (eof_ && query_->lastError().isValid())
        throw engineError(query_->lastError());
}

void Cursor::requireUsable() const
{
    if (!query_)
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
    run();
}

int Cursor::column(const QString& name) const
{
    requireUsable();
    const int index = record_.indexOf(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("记录集中没有列 %1。").arg(name));
    return index;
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
    const QVariant stored = query_->isNull(column) ? QVariant() : query_->value(column);
    return fromStored(kinds_[column], stored, names_[column]);
}

void Cursor::close()
{
    query_.reset();
}

} // namespace stock
