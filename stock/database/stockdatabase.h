#pragma once

#include "platform/variant.h"
#include "stock/database/cursor.h"
#include "stock/database/databaseerror.h"
#include "stock/database/serversetting.h"

#include <QList>
#include <QString>
#include <memory>

namespace stock {

namespace detail {
class Connection;
}

// The connection to one warehouse, a file or a schema on a server, and the only way the
// program reaches its data. The program's statements are written once; the connection
// speaks its engine's dialect.
// Every failure raises DatabaseError carrying the engine's reason.
//
// Statements of fixed shape are written with ? placeholders and their values bound as
// parameters, never pasted into the text, so quotes, percent signs and any Unicode are
// stored and compared exactly. The variant type of each value decides its stored form
// (see toStored): pass a Currency for a Currency column, a Single for a Single column,
// a Date for a DateTime column.
class StockDatabase {
public:
    // Opens the existing warehouse file `filePath`; a missing file or one that is not a
    // readable database raises DatabaseError naming the file. Nothing is ever created.
    explicit StockDatabase(const QString& filePath);
    // Opens warehouse `number` on the server `server` (the schema ck<number>), making it with
    // the rows of the template `templatePath` the first time; raises DatabaseError with the
    // server's reason.
    StockDatabase(const ServerSetting& server, int number, const QString& templatePath);
    ~StockDatabase(); // closes
    StockDatabase(const StockDatabase&) = delete;
    StockDatabase& operator=(const StockDatabase&) = delete;

    // The warehouse file; empty for a warehouse on a server.
    const QString& filePath() const { return filePath_; }
    // The warehouse as messages name it: the file, or the schema and the server.
    const QString& displayName() const { return displayName_; }
    bool isOpen() const;

    // Runs an insert, update or delete statement.
    void execute(const QString& sql, const QList<platform::Variant>& values = {});

    // Opens a forward-only read-only cursor on a select statement.
    Cursor query(const QString& sql, const QList<platform::Variant>& values = {});
    // As query, and the rows read stay locked against other connections' writes until the
    // transaction it runs in ends: a value read, changed and written back (a counter) is
    // never handed out twice.
    Cursor queryForUpdate(const QString& sql, const QList<platform::Variant>& values = {});

    // Opens a cursor on `fixedSelect` + `filterClause` + `fixedTail`: the one statement whose
    // text is composed, from a view's filter (see translateDateLiterals), in the engine's
    // dialect as every statement is. The filter must already have every quote inside its text
    // values doubled.
    Cursor queryFiltered(const QString& fixedSelect, const QString& filterClause, const QString& fixedTail = {});

    void close();

    // All-or-nothing work: statements run between begin and commit() are undone when the
    // transaction is left without commit(), for instance by an exception.
    class Transaction {
    public:
        explicit Transaction(StockDatabase& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        std::shared_ptr<detail::Connection> connection_;
        bool finished_ = false;
    };

private:
    QString filePath_;
    QString displayName_;
    std::shared_ptr<detail::Connection> connection_;
};

} // namespace stock
