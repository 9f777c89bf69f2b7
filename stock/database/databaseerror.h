#pragma once

#include <QString>
#include <stdexcept>

namespace stock {

// A failure of the warehouse storage: a statement the engine rejects, a file that is not
// a readable database, a value the column cannot take. `reason()` is the engine's own
// text (or ours, naming the file, where the engine says nothing useful).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}

    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A stored value that its column's kind cannot hold, in a row written by another program: text
// in a number column, an amount beyond the fixed-point range, a date that is no date. Views
// that can show the rest of the row catch it apart from other failures.
class UnreadableValueError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace stock
