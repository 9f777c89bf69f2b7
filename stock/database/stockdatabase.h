#pragma once

#include "platform/variant.h"
#include "stock/database/cursor.h"
#include "stock/database/databaseerror.h"

#include <QList>
#include <QString>
#include <memory>

namespace stock {

namespace detail {
struct Connection;
}

// The connection to one warehouse file and the only way the program reaches its data.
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
    ~StockDatabase(); // closes
    StockDatabase(const StockDatabase&) = delete;
    StockDatabase& operator=(const StockDatabase&) = delete;

    const QString& filePath() const { return filePath_; }
    bool isOpen() const;

    // Runs an insert, update or delete statement.
    void execute(const QString& sql, const QList<platform::Variant>& values = {});

    // Opens a forward-only read-only cursor on a select statement.
    Cursor query(const QString& sql, const QList<platform::Variant>& values = {});

    // Opens a cursor on `fixedSelect` + `filterClause` + `fixedTail`: the one statement whose
    // text is composed, from a view's filter (see translateDateLiterals). The filter must
    // already have every quote inside its text values doubled.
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
    std::shared_ptr<detail::Connection> connection_;
};

} // namespace stock
