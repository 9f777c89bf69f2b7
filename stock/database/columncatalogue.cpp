#include "stock/database/columncatalogue.h"

#include "stock/database/connection.h"
#include "stock/database/databaseerror.h"
#include "stock/database/warehousenames.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace stock {

namespace {

QString key(const QString& table, const QString& column)
{
    return table.toLower() + u'\n' + column.toLower();
}

QString quotedIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// The engine keeps no declared type for a view's computed columns. These are the kinds of
// the sums of 总库存表: a sum of quantities (Single) is a Double, a sum of amounts a Currency.
ColumnKind computedColumnKind(const QString& column)
{
    // clang-format off
    static const QHash<QString, ColumnKind> sums = {
        {names::kQuantityInSum, ColumnKind::Double},
        {names::kQuantityOutSum, ColumnKind::Double},
        {names::kAmountInSum, ColumnKind::Currency},
        {names::kAmountOutSum, ColumnKind::Currency},
        {names::kAmountSum, ColumnKind::Currency},
    };
    // clang-format on
    return sums.value(column, ColumnKind::Unknown);
}

} // namespace

ColumnCatalogue ColumnCatalogue::read(QSqlDatabase& db)
{
    ColumnCatalogue catalogue;
    QStringList tables;
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("select name from sqlite_master where type='table'")))
        throw engineError(list.lastError());
    while (list.next())
        tables.append(list.value(0).toString());
    for (const QString& table : tables) {
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table))))
            throw engineError(info.lastError());
        while (info.next())
            catalogue.kinds_.insert(key(table, info.value(1).toString()), kindOfDeclaredType(info.value(2).toString()));
    }
    return catalogue;
}

ColumnKind ColumnCatalogue::kind(const QString& table, const QString& column) const
{
    if (table.isEmpty())
        return computedColumnKind(column);
    return kinds_.value(key(table, column), ColumnKind::Unknown);
}

} // namespace stock
