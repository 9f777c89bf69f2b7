// Build step: makes the warehouse template ck.mdb from schema.sql, with the counter row
// (编号 = 0) and the account row (admin and the digest of the default password).
//
//   make_warehouse_template <schema.sql> <ck.mdb> <file holding the default password>

#include "stock/rules/passworddigest.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Prints one line to stderr, prefixed with the tool's name, and returns 1. Callers can then write
// `return fail(...)` and hand that straight back as the exit code.
int fail(const QString& why)
{
    std::fprintf(stderr, "make_warehouse_template: %s\n", qPrintable(why));
    return 1;
}

// The statements of the schema: comments dropped, split at each ';' (the schema has no
// ';' or "--" inside its literals).
QStringList statementsOf(const QString& schema)
{
    // The regular expression removes everything from "--" up to, but not including, the newline.
    // The text is then cut at every ';' and the trimmed pieces are kept. For example, "create
    // table a(x int); -- note\n" gives just ["create table a(x int)"], because the blank piece
    // after the last ';' is dropped.
    QString text = schema;
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    QStringList statements;
    for (const QString& part : text.split(u';'))
        if (!part.trimmed().isEmpty())
            statements.append(part.trimmed());
    return statements;
}

// Prepares the statement, binds the values by position from index 0 and executes it. If the
// prepare or the exec fails, it stores the driver's message followed by the statement in *error
// and returns false. error must not be null.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *error = q.lastError().text() + QStringLiteral(" in: ") + sql;
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) {
        *error = q.lastError().text() + QStringLiteral(" in: ") + sql;
        return false;
    }
    return true;
}

int build(const QString& schemaPath, const QString& outputPath, const QString& password)
{
    QFile schemaFile(schemaPath);
    if (!schemaFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(schemaPath, schemaFile.errorString()));
    const QString schema = QString::fromUtf8(schemaFile.readAll());

    // Written under a temporary name and moved into place when whole.
    const QString partPath = outputPath + QStringLiteral(".part");
    // Clears any leftover file from an aborted run, so the schema's create statements do not meet
    // existing tables.
    QFile::remove(partPath);
    QString error;
    {
        // The connection is named so that removeDatabase can drop it by that name. The inner block
        // ends the life of `db` before the removeDatabase call after it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("template"));
        db.setDatabaseName(partPath);
        if (!db.open())
            return fail(db.lastError().text());
        // Everything runs in one transaction. Each `ok && run` short-circuits, so after the first
        // failure nothing else runs and `error` keeps that first message.
        bool ok = run(db, QStringLiteral("BEGIN"), {}, &error);
        for (const QString& statement : statementsOf(schema))
            ok = ok && run(db, statement, {}, &error);
        ok = ok && run(db, QStringLiteral("insert into 编号(编号) values(?)"), {qlonglong(0)}, &error);
        // Stores the stock::PasswordDigest of the password file's whole contents, read as UTF-8
        // with nothing trimmed, so a trailing newline is part of what is digested.
        ok = ok && run(db, QStringLiteral("insert into 账号(用户,密码) values(?,?)"),
                       {QStringLiteral("admin"), stock::PasswordDigest(password)}, &error);
        ok = ok && run(db, QStringLiteral("COMMIT"), {}, &error);
        db.close();
        if (!ok) {
            // Empties the handle before removeDatabase so that no handle still refers to the
            // connection. The partial file is then deleted.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("template"));
            QFile::remove(partPath);
            return fail(error);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("template"));
    // QFile::rename does not replace an existing file, so the old output is removed first.
    QFile::remove(outputPath);
    if (!QFile::rename(partPath, outputPath))
        return fail(QStringLiteral("cannot move %1 to %2").arg(partPath, outputPath));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program's name, so the three expected paths make four entries.
    if (args.size() != 4)
        return fail(QStringLiteral("usage: make_warehouse_template <schema.sql> <ck.mdb> <password file>"));
    QFile passwordFile(args[3]);
    if (!passwordFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(args[3], passwordFile.errorString()));
    return build(args[1], args[2], QString::fromUtf8(passwordFile.readAll()));
}
