/*
 * Turns the server's schema script into lists of statements, parsed once on first call and kept in
 * a function-local static, and reads a template's rows so they can be copied into a new warehouse.
 * templateRows opens the template file through StockDatabase and reads each named table without
 * its ID column. Each value passes through toStored, so it is bound the same way the program's own
 * writes are.
 */
#include "stock/database/serverschema.h"

#include "stock/database/stockdatabase.h"
#include "stock/database/storedform.h"
#include "stock/database/warehousenames.h"
#include "stockry/serverschema.h"

#include <QRegularExpression>

namespace stock {

namespace {

// Comments dropped, split at each ';' (the schema has no ';' or "--" inside a literal).
ServerSchema schemaOf(const QString& text)
{
    QString code = text;
    // Each comment is cut from "--" to the end of its line before splitting, so a ';' inside a
    // comment cannot split a statement.
    code.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    static const QRegularExpression table(QStringLiteral("^CREATE\\s+TABLE\\s+(\\S+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression temporary(QStringLiteral("^CREATE\\s+TEMPORARY\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
    ServerSchema schema;
    for (const QString& part : code.split(u';')) {
        const QString statement = part.trimmed();
        if (statement.isEmpty())
            continue;
        // A CREATE TEMPORARY statement goes to `temporary` alone. It never reaches `tables` and is
        // never a copied table.
        if (temporary.match(statement).hasMatch()) {
            schema.temporary.append(statement);
            continue;
        }
        schema.tables.append(statement);
        // Only a leading CREATE TABLE names a copied table; an index statement stays in `tables`
        // but copies nothing. For example, "create table items (ID ...)" captures "items".
        if (const QRegularExpressionMatch made = table.match(statement); made.hasMatch())
            schema.copiedTables.append(made.captured(1));
    }
    return schema;
}

} // namespace

const ServerSchema& serverSchema()
{
    static const ServerSchema schema = schemaOf(QString::fromUtf8(stockry::kServerSchema));
    return schema;
}

QList<TemplateRows> templateRows(const QString& templatePath, const QStringList& tables)
{
    QList<TemplateRows> all;
    StockDatabase source(templatePath);
    for (const QString& table : tables) {
        TemplateRows& rows = all.emplace_back();
        rows.table = table;
        Cursor cursor = source.query(QStringLiteral("select * from %1 order by ID").arg(table));
        QList<int> positions;
        for (const QString& column : cursor.columnNames()) {
            if (column.compare(names::kId, Qt::CaseInsensitive) != 0) {
                positions.append(cursor.column(column));
                rows.columns.append(column);
            }
        }
        for (; !cursor.eof(); cursor.moveNext()) {
            QList<QVariant>& row = rows.rows.emplace_back();
            for (const int position : positions)
                row.append(toStored(cursor.field(position)));
        }
    }
    return all;
}

} // namespace stock
