#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace stock {

// The schema of a warehouse on a server, as statements: `tables` are made once in the
// warehouse's own schema, `temporary` by every connection for itself.
struct ServerSchema {
    QStringList tables;
    QStringList temporary;
    QStringList copiedTables; // the tables made by `tables`, whose template rows are copied
};
const ServerSchema& serverSchema();

// The rows of one table of the template, without their ID, in ID order and stored form.
struct TemplateRows {
    QString table;
    QStringList columns;
    QList<QList<QVariant>> rows;
};
// The rows of `tables` in the template file `templatePath`; raises DatabaseError.
QList<TemplateRows> templateRows(const QString& templatePath, const QStringList& tables);

} // namespace stock
