#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace stock {

class StockDatabase;

// What the add-name dialog hands to addmc: fixed-width texts of 10 and 8 characters.
struct NewName {
    static constexpr int NameWidth = 10;
    static constexpr int CodeWidth = 8;
    QString name; // 名称
    QString code; // 编码
};

// Module-level values of the add-name dialog.
struct CatalogueState {
    NewName newNameRecord;
    bool newNameSaved = false;
};

CatalogueState& catalogueState();

enum class CatalogueAddition {
    Added,             // a row was added
    AlreadyCatalogued, // the pair of code and name is there already
    NumbersExhausted,  // a new name would need a number beyond 32767
};

// Catalogues the pair (`code`, `name`), both trimmed, `name` not empty. A new name takes the
// counter plus one as its number, a known name keeps its number; each number is written as
// five digits. Reading and raising the counter and adding the row are one transaction.
// Raises DatabaseError, also for a counter table without its row and for a catalogued
// number that is no 16-bit number.
CatalogueAddition addCatalogueName(StockDatabase& database, const QString& name, const QString& code);

// Asks for a new unit ("输入新单位"); stores the trimmed answer, the empty one included, when
// the table does not hold it yet and returns it; otherwise returns nothing. A database
// failure is reported and returns nothing.
std::optional<QString> AddUnit(QWidget* parent);

// Asks for a new merchant ("输入新货商"); an empty answer stores nothing. Otherwise as AddUnit.
std::optional<QString> AddMerchant(QWidget* parent);

} // namespace stock
