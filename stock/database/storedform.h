#pragma once

#include "platform/variant.h"

#include <QString>
#include <QVariant>

namespace stock {

// The kinds of warehouse columns and how each is kept in the engine:
//   Long (and autonumber)  INTEGER
//   Single                 REAL holding a 32-bit float value
//   Currency               REAL rounded to 4 decimals
//   DateTime               TEXT 'yyyy-MM-dd HH:mm:ss', so that comparison and order are right
//   Text                   TEXT
// Double is the kind of computed sums of Single columns; Unknown columns are read by what
// the engine holds.
enum class ColumnKind { Unknown, Text, Long, Single, Double, Currency, DateTime };

// The schema declares each column's kind first and the engine's storage class after it
// ("CURRENCY REAL", "DATETIME TEXT", "LONG INTEGER"); this reads the kind back.
ColumnKind kindOfDeclaredType(const QString& declaredType);

// The stored form of a value bound to a statement. The variant's own type decides:
// Single -> float precision, Currency -> 4 decimals, Date -> 'yyyy-MM-dd HH:mm:ss',
// Boolean -> -1/0, Empty and Null -> NULL, text kept exactly (an empty text stays empty,
// never NULL). Objects, arrays and missing arguments raise DatabaseError.
QVariant toStored(const platform::Variant& value);

// A stored value read back as the variant of its column's kind (NULL -> Null).
// A value the kind cannot hold raises UnreadableValueError naming `column`.
platform::Variant fromStored(ColumnKind kind, const QVariant& stored, const QString& column);

// 'yyyy-MM-dd HH:mm:ss', the stored form of a date and time.
QString storedDateText(const QDateTime& dt);

} // namespace stock
