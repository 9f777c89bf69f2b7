/*
 * Reads the filtered lines of 入出库表 through one cursor and checks every shown value as it goes,
 * handing each line to a caller's callback. showMovementListing uses that single pass for three
 * things at once: grouping lines for the derived tables, queueing them as grid rows, and noting
 * damaged ones. Once reading succeeds, the derived tables are rewritten before fillMovementGrid
 * drains the queued rows into a ten-column grid. A grid fault after the rewrite becomes a message
 * saying the tables already changed; otherwise the damaged-lines message is shown.
 */
#include "stock/views/movementlisting.h"

#include "platform/dialogs.h"
#include "stock/database/blanks.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousenames.h"
#include "stock/rules/derivedtables.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/viewprogress.h"
#include "stock/views/viewstate.h"

namespace stock {

namespace {

namespace tc = tabulon_contract;
using platform::Variant;

// Built once, on the first call, and shared by every fill. The ten entries match, in order, the
// grid columns 1 to 10 that fillMovementGrid writes, so adding or moving one needs the same change
// there.
const std::vector<ViewColumn>& listingColumns()
{
    static const std::vector<ViewColumn> columns = [] {
        const std::vector<Variant> amount{std::int16_t(500), std::int16_t(0), std::int16_t(2)};
        const std::vector<Variant> quantity{std::int16_t(500), std::int16_t(0), std::int16_t(0)};
        return std::vector<ViewColumn>{
            {QStringLiteral("编号"), 88, tc::Left_Alignment, tc::TextType},
            {QStringLiteral("名称"), 112, tc::Center_Alignment, tc::TextType},
            {QStringLiteral("单位"), 64, tc::Center_Alignment, tc::TextType},
            {QStringLiteral("单价"), 64, tc::Center_Alignment, tc::NumericType, amount},
            {QStringLiteral("入库数量"), 64, tc::Center_Alignment, tc::NumericType, quantity},
            {QStringLiteral("出库数量"), 64, tc::Center_Alignment, tc::NumericType, quantity},
            {QStringLiteral("金额"), 64, tc::Center_Alignment, tc::NumericType, amount},
            {QStringLiteral("日期"), 112, tc::Center_Alignment, tc::DateTimeType, {QStringLiteral("yyyy-MM-dd")}},
            {QStringLiteral("货商"), 112, tc::Center_Alignment, tc::TextType},
            {QStringLiteral("备注"), 112, tc::Center_Alignment, tc::TextType},
        };
    }();
    return columns;
}

// The value at `column` converted by `convert`; a NULL or a value that cannot be read or
// converted marks the column damaged on the line and gives the converted type's zero.
template <typename Convert>
auto readColumn(const Cursor& cursor, int column, ListedLine& line, ListedLine::Column flag, Convert convert)
    -> decltype(convert(Variant()))
{
    // Only the two read and conversion faults are absorbed here. Any other exception from the
    // cursor, such as a DatabaseError, leaves this function and ends the whole read.
    try {
        const Variant value = cursor.field(column);
        if (!value.isNull())
            return convert(value);
    } catch (const UnreadableValueError&) {
    } catch (const platform::AutomationError&) {
    }
    line.damaged |= flag;
    // The result is value-initialised, for example an empty QString for text, so a damaged column
    // still holds a defined value.
    return {};
}

// Unlike readColumn, a failing ID sets no damage flag; it reads as ? so the damaged-lines message
// can still name the line.
QString idOf(const Cursor& cursor, int column)
{
    try {
        return cursor.field(column).toText();
    } catch (const UnreadableValueError&) {
        return QStringLiteral("?");
    } catch (const platform::AutomationError&) {
        return QStringLiteral("?");
    }
}

// The lines with damaged values, for the one message after the listing: which lines, and
// what became of them.
class DamagedLines {
public:
    void note(const ListedLine& line)
    {
        // Because of short-circuiting, the increment runs only for damaged lines. So count_ counts
        // every damaged line, while ids_ keeps only the first kNamed of them.
        if (line.damaged != 0 && ++count_ <= kNamed)
            ids_.append(line.id);
    }

    QString message() const
    {
        if (count_ == 0)
            return {};
        // Example: with 25 damaged lines the message names the first 20 IDs joined by 、 and then
        // adds 等 25 行; with 3 it names just those 3.
        QString named = ids_.join(QStringLiteral("、"));
        if (count_ > kNamed)
            named += QStringLiteral(" 等 %1 行").arg(count_);
        return QStringLiteral("%1中 ID 为 %2 的行有空值或无法读取的值，表格中显示为空。这些值不计入库存表和月统计表："
                              "名称或单位无法读取的行不计入库存表，日期无法读取的行不计入月统计表。")
            .arg(names::kMovementsTable, named);
    }

private:
    static constexpr qsizetype kNamed = 20;
    QStringList ids_;
    qsizetype count_ = 0;
};

} // namespace

// Each value goes through readColumn with its own damage flag, so one bad column never hides the
// others on the same line.
void readListedLines(StockDatabase& database, const QString& filterClause, ViewProgress& progress,
                     const std::function<void(const ListedLine&)>& take)
{
    progress.countingStage(QStringLiteral("正在读取入出库单：已读取 %1 条"));
    // Only the columns the listing shows, and ID to name damaged lines.
    Cursor cursor = database.queryFiltered(
        QStringLiteral("select ID,编号,名称,单位,单价,入库数量,出库数量,金额,日期,货商,备注 from 入出库表 "),
        filterClause, QStringLiteral(" order by id asc"));
    // Column positions are looked up once, before the loop, and reused for every row.
    const int id = cursor.column(names::kId);
    const int number = cursor.column(names::kNumber);
    const int name = cursor.column(names::kName);
    const int unit = cursor.column(names::kUnit);
    const int price = cursor.column(names::kUnitPrice);
    const int quantityIn = cursor.column(names::kQuantityIn);
    const int quantityOut = cursor.column(names::kQuantityOut);
    const int amount = cursor.column(names::kAmount);
    const int date = cursor.column(names::kDate);
    const int merchant = cursor.column(names::kMerchant);
    const int remark = cursor.column(names::kRemark);
    // Text columns are stripped of blanks at both ends before they reach the callback.
    const auto text = [](const Variant& v) { return trimBlanks(v.toText()); };
    const auto currency = [](const Variant& v) { return v.toCurrency(); };
    const auto single = [](const Variant& v) { return static_cast<float>(v.toDouble()); };
    const auto oleDate = [](const Variant& v) { return v.toOleDate(); };
    // A single ListedLine is overwritten for each row, so take must copy anything it keeps beyond
    // the call, as the vector overload does with push_back.
    ListedLine line;
    qsizetype done = 0;
    while (!cursor.eof()) {
        // The flags are cleared for each row; without this a damage mark would carry into every
        // later line.
        line.damaged = 0;
        line.id = idOf(cursor, id);
        line.number = readColumn(cursor, number, line, ListedLine::Number, text);
        line.name = readColumn(cursor, name, line, ListedLine::Name, text);
        line.unit = readColumn(cursor, unit, line, ListedLine::Unit, text);
        line.price = readColumn(cursor, price, line, ListedLine::Price, currency);
        line.quantityIn = readColumn(cursor, quantityIn, line, ListedLine::QuantityIn, single);
        line.quantityOut = readColumn(cursor, quantityOut, line, ListedLine::QuantityOut, single);
        line.amount = readColumn(cursor, amount, line, ListedLine::Amount, currency);
        line.date = readColumn(cursor, date, line, ListedLine::Date, oleDate);
        line.merchant = readColumn(cursor, merchant, line, ListedLine::Merchant, text);
        line.remark = readColumn(cursor, remark, line, ListedLine::Remark, text);
        take(line);
        cursor.moveNext();
        // Progress counts the rows handed over so far, reported after the cursor has moved on.
        progress.advance(++done);
    }
    cursor.close();
}

std::vector<ListedLine> readListedLines(StockDatabase& database, const QString& filterClause, ViewProgress& progress)
{
    std::vector<ListedLine> lines;
    readListedLines(database, filterClause, progress, [&](const ListedLine& line) { lines.push_back(line); });
    return lines;
}

void fillMovementGrid(GridInterface& grid, ListingRows& rows, ViewProgress& progress)
{
    // Taken before the loop, since takeNext empties rows as it goes.
    const qsizetype total = rows.size();
    progress.stage(QStringLiteral("正在显示入出库单……"), total);
    prepareViewGrid(grid, listingColumns());
    // One resize for the whole listing rather than one per line: the grid's cells are
    // allocated once and never moved.
    if (total > 0)
        grid.setRows(static_cast<std::int32_t>(total + 1));
    ListingRows::Row row;
    std::int32_t r = 2;
    while (rows.takeNext(row)) {
        // A damaged value leaves its cell empty.
        const auto set = [&](std::int32_t column, ListedLine::Column flag, auto&& value) {
            if (!row.isDamaged(flag))
                grid.SetValue(r, column, std::forward<decltype(value)>(value));
        };
        set(1, ListedLine::Number, row.number);
        set(2, ListedLine::Name, row.name);
        set(3, ListedLine::Unit, row.unit);
        set(4, ListedLine::Price, Variant::currency(row.price));
        set(5, ListedLine::QuantityIn, row.quantityIn);
        set(6, ListedLine::QuantityOut, row.quantityOut);
        set(7, ListedLine::Amount, Variant::currency(row.amount));
        set(8, ListedLine::Date, Variant::date(row.date));
        set(9, ListedLine::Merchant, row.merchant);
        set(10, ListedLine::Remark, row.remark);
        // r - 1 is the number of lines written so far, which matches the stage total given above.
        progress.advance(r - 1);
        ++r;
    }
    grid.Refresh();
}

ViewOutcome showMovementListing(QWidget* parent, GridInterface& grid)
{
    if (!runFilterBuilder(parent, kMovementsView))
        return ViewOutcome::Unchanged;
    // Shown once the listing is over, with the ordinary cursor.
    QString fault;
    QString damaged;
    // The lambda stores its messages rather than showing them, so they appear only after
    // buildReportingFaults has returned.
    const ViewOutcome outcome = buildReportingFaults(parent, [&] {
        ViewProgress progress(parent);
        StockDatabase& database = warehouse();
        LineGrouping grouping;
        ListingRows rows;
        DamagedLines damagedLines;
        readListedLines(database, viewState().filterClause[kMovementsView], progress, [&](const ListedLine& line) {
            grouping.add(line);
            rows.append(line);
            damagedLines.note(line);
        });
        progress.stage(QStringLiteral("正在重建库存表和月统计表……"));
        // grouping.take() hands over the groups gathered during the read, so the tables are
        // rewritten from exactly the lines read, before the grid is touched.
        writeDerivedTables(database, grouping.take());
        // Counted before filling, because fillMovementGrid drains rows; this is also the figure
        // the fault message reports.
        const qsizetype listed = rows.size();
        try {
            fillMovementGrid(grid, rows, progress);
        } catch (const platform::AutomationError& e) {
            // The tables are rebuilt by now: the message says so rather than that nothing changed.
            fault = QStringLiteral("表格控件出错：%1\n库存表和月统计表已按读出的 %2 条入出库单重建，"
                                   "表格中的入出库单却不完整。")
                        .arg(platform::AutomationError::describe(e.kind()))
                        .arg(listed);
            // Returning instead of rethrowing keeps this fault out of buildReportingFaults, so
            // only the message built above reports it.
            return ViewOutcome::Unchanged;
        }
        damaged = damagedLines.message();
        // A filter that selects nothing still rebuilds the tables, from no lines, and yields
        // ShownEmpty.
        return listed == 0 ? ViewOutcome::ShownEmpty : ViewOutcome::Shown;
    });
    // A grid fault takes precedence. damaged is never set in that case, since the return above
    // comes first.
    if (!fault.isEmpty())
        platform::showMessage(parent, fault, QStringLiteral("错误提示"));
    else if (!damaged.isEmpty())
        platform::showMessage(parent, damaged, QStringLiteral("提示"));
    return outcome;
}

} // namespace stock
