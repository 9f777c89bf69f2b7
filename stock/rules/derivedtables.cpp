/*
 * Rebuilds 库存表 and 月统计表 from the movement lines. LineGrouping::add adds each line into a group per
 * name and unit and a group per month; hash indexes keep the groups in the order they first
 * appear. take hands over the tables and resets the grouping. writeDerivedTables first checks the
 * text lengths and converts every sum. Only then, inside one transaction, does it empty both
 * tables and insert the rows.
 */
#include "stock/rules/derivedtables.h"

#include "platform/variant.h"
#include "stock/database/databaseerror.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehousenames.h"

#include <utility>

namespace stock {

namespace {

using platform::Variant;

// The amount rules shared by both tables. A line with no quantity at all counts as inbound
// and as outbound, as the original rule has it.
template <typename Group>
void addAmount(Group& group, const ListedLine& line)
{
    // A line whose amount is damaged adds nothing. For example, a line with both quantities 0 and
    // amount 10 lowers amountOut by 10, raises amountIn by 10 and adds 10 to net.
    if (line.isDamaged(ListedLine::Amount))
        return;
    if (line.quantityIn == 0.0f && !line.isDamaged(ListedLine::QuantityIn))
        group.amountOut -= line.amount;
    if (line.quantityOut == 0.0f && !line.isDamaged(ListedLine::QuantityOut))
        group.amountIn += line.amount;
    group.net += line.amount;
}

// The text columns of the derived tables hold 255 characters, as the engine counts them.
constexpr qsizetype kTextColumnLength = 255;

// Counts UTF-16 units but skips low surrogates, so a surrogate pair counts as one character; for
// example, "a😀" is 3 units but 2 characters.
qsizetype characters(const QString& text)
{
    qsizetype count = 0;
    for (QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// The message names the ID of the line that first created the group.
void requireFits(const QString& text, const StockGroup& group, const QString& column)
{
    const qsizetype length = characters(text);
    if (length > kTextColumnLength)
        throw DatabaseError(
            QStringLiteral("入出库表中 ID 为 %1 的行的“%2”有 %3 个字符，库存表的“%2”最多只能存 %4 个字符。")
                .arg(group.firstLine, column)
                .arg(length)
                .arg(kTextColumnLength));
}

// An out-of-range sum makes roundToInt32 raise AutomationError, which is re-raised as a
// DatabaseError naming the group and column.
Variant longFromQuantity(float sum, const QString& group, const QString& column)
{
    try {
        return platform::roundToInt32(static_cast<double>(sum));
    } catch (const platform::AutomationError&) {
        throw DatabaseError(QStringLiteral("%1的%2合计 %3 超出长整数的范围，不能写入。")
                                .arg(group, column, platform::generalText(sum)));
    }
}

// The sum is first wrapped as a currency Variant, so the conversion to a 32-bit integer uses
// currency rules.
Variant longFromAmount(std::int64_t sum, const QString& group, const QString& column)
{
    try {
        return Variant::currency(sum).toInt32();
    } catch (const platform::AutomationError&) {
        throw DatabaseError(QStringLiteral("%1的%2合计 %3 超出长整数的范围，不能写入。")
                                .arg(group, column, platform::currencyText(sum)));
    }
}

} // namespace

void LineGrouping::add(const ListedLine& line)
{
    if (!line.isDamaged(ListedLine::Name) && !line.isDamaged(ListedLine::Unit)) {
        // When the name or unit is damaged, the line is left out of the stock groups but can still
        // count in its month.
        auto stockAt = stockIndex_.constFind({line.name, line.unit});
        if (stockAt == stockIndex_.cend()) {
            stockAt = stockIndex_.insert({line.name, line.unit}, qsizetype(tables_.stock.size()));
            tables_.stock.push_back({line.name, line.unit, line.id});
        }
        // The index holds the group's position in tables_.stock, so later lines with the same name
        // and unit add into that same group.
        StockGroup& stock = tables_.stock[*stockAt];
        if (!line.isDamaged(ListedLine::QuantityIn))
            stock.quantityIn += line.quantityIn;
        if (!line.isDamaged(ListedLine::QuantityOut))
            stock.quantityOut += line.quantityOut;
        addAmount(stock, line);
    }

    // Lines with a damaged date count toward stock but not toward any month.
    if (line.isDamaged(ListedLine::Date))
        return;
    auto monthKey = monthOfDate_.constFind(line.date);
    if (monthKey == monthOfDate_.cend()) {
        const QDate day = platform::fromOleDate(line.date).date();
        // Packs a month as year*16+month, since a month from 1 to 12 fits in the low four bits;
        // July 2023 gives 32375, and 32375>>4 gives back 2023 while 32375&15 gives 7. The cache
        // avoids converting the same date again.
        monthKey = monthOfDate_.insert(line.date, day.year() * 16 + day.month());
    }
    auto monthAt = monthIndex_.constFind(*monthKey);
    if (monthAt == monthIndex_.cend()) {
        monthAt = monthIndex_.insert(*monthKey, qsizetype(tables_.months.size()));
        tables_.months.push_back(
            {static_cast<std::int16_t>(*monthKey >> 4), static_cast<std::int16_t>(*monthKey & 15)});
    }
    addAmount(tables_.months[*monthAt], line);
}

DerivedTables LineGrouping::take()
{
    // Clearing the indexes together with exchanging tables_ leaves the grouping empty and ready
    // for reuse.
    stockIndex_.clear();
    monthIndex_.clear();
    monthOfDate_.clear();
    return std::exchange(tables_, {});
}

DerivedTables groupListedLines(const std::vector<ListedLine>& lines)
{
    LineGrouping grouping;
    for (const ListedLine& line : lines)
        grouping.add(line);
    return grouping.take();
}

void writeDerivedTables(StockDatabase& database, const DerivedTables& tables)
{
    // Every value is made before the first statement, so that a sum the columns cannot
    // take leaves the tables untouched.
    std::vector<QList<Variant>> stockRows;
    stockRows.reserve(tables.stock.size());
    for (const StockGroup& g : tables.stock) {
        requireFits(g.name, g, names::kName);
        requireFits(g.unit, g, names::kUnit);
        const QString group = QStringLiteral("“%1 %2”").arg(g.name, g.unit);
        stockRows.push_back({g.name, g.unit, longFromQuantity(g.quantityIn, group, names::kQuantityIn),
                             longFromQuantity(g.quantityOut, group, names::kQuantityOut),
                             longFromAmount(g.amountIn, group, names::kAmountIn),
                             longFromAmount(g.amountOut, group, names::kAmountOut),
                             longFromAmount(g.net, group, names::kAmount)});
    }
    std::vector<QList<Variant>> monthRows;
    monthRows.reserve(tables.months.size());
    for (const MonthGroup& g : tables.months) {
        const QString group = QStringLiteral("%1年%2月").arg(g.year).arg(g.month);
        monthRows.push_back(
            {std::int32_t(g.year), std::int32_t(g.month), longFromAmount(g.amountIn, group, names::kAmountIn),
             longFromAmount(g.amountOut, group, names::kAmountOut), longFromAmount(g.net, group, names::kAmount)});
    }

    // Both deletes run before any insert, so each table is replaced as a whole; the commit comes
    // only after the last insert.
    StockDatabase::Transaction transaction(database);
    database.execute(QStringLiteral("delete from 库存表"));
    database.execute(QStringLiteral("delete from 月统计表"));
    for (const QList<Variant>& row : stockRows)
        database.execute(QStringLiteral("insert into 库存表(名称,单位,入库数量,出库数量,入库金额,出库金额,金额) "
                                        "values(?,?,?,?,?,?,?)"),
                         row);
    for (const QList<Variant>& row : monthRows)
        database.execute(QStringLiteral("insert into 月统计表(年,月,入库金额,出库金额,金额) values(?,?,?,?,?)"), row);
    transaction.commit();
}

} // namespace stock
