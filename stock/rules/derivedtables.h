#pragma once

#include "stock/rules/listedline.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace stock {

class StockDatabase;

// The sums of one (name, unit) group of listed lines: a row of 库存表.
struct StockGroup {
    QString name;
    QString unit;
    QString firstLine;    // ID of the line the group first occurs on
    float quantityIn = 0; // sums of the 32-bit quantities, kept as 32-bit floats
    float quantityOut = 0;
    std::int64_t amountIn = 0;  // 金额 of the lines without an outbound quantity, ×10000
    std::int64_t amountOut = 0; // negated 金额 of the lines without an inbound quantity, ×10000
    std::int64_t net = 0;       // 金额 of all the group's lines, ×10000
};

// The sums of one (year, month) group: a row of 月统计表.
struct MonthGroup {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int64_t amountIn = 0;
    std::int64_t amountOut = 0;
    std::int64_t net = 0;
};

// What the last movement listing makes of 库存表 and 月统计表: the groups in the order in
// which they first occur among the lines.
struct DerivedTables {
    std::vector<StockGroup> stock;
    std::vector<MonthGroup> months;
};

// Groups lines one at a time, as they are read, each group found by its key: (name, unit)
// compared exactly and case-sensitively, and (year, month) of 日期. A damaged value counts
// nowhere: a line without a readable name or unit is in no stock group, one without a
// readable date in no month, a damaged quantity or amount adds nothing, and a damaged
// quantity is not 0 for the amount rules.
class LineGrouping {
public:
    void add(const ListedLine& line);
    // The groups of the lines added so far; the grouping starts again empty.
    DerivedTables take();

private:
    DerivedTables tables_;
    QHash<std::pair<QString, QString>, qsizetype> stockIndex_;
    QHash<std::int32_t, qsizetype> monthIndex_;
    // A warehouse holds few distinct dates, and turning one into its calendar day is the
    // dear part of the month key: each is worked out once.
    QHash<double, std::int32_t> monthOfDate_;
};

// The groups of `lines`, in one pass.
DerivedTables groupListedLines(const std::vector<ListedLine>& lines);

// Empties 库存表 and 月统计表 and inserts the groups in order, in one transaction. Each sum
// is stored as a whole number in its Long column, rounded with ties to even; a sum beyond
// the 32-bit range, and a name or unit longer than the table's text columns hold, are
// refused before anything is written, naming the table, the column and the line. Either both tables hold the new
// rows afterwards or, when anything fails (DatabaseError), both are as they were.
void writeDerivedTables(StockDatabase& database, const DerivedTables& tables);

} // namespace stock
