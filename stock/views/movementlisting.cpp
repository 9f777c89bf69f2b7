#include "stock/views/movementlisting.h"

#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/views/derivedtables.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/viewprogress.h"
#include "stock/views/viewstate.h"

namespace stock {

namespace {

namespace tc = tabulon_contract;
using platform::Variant;

const QString kTable = QStringLiteral("入出库表");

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

} // namespace

std::vector<ListedLine> readListedLines(StockDatabase& database, const QString& filterClause, ViewProgress& progress)
{
    progress.countingStage(QStringLiteral("正在读取入出库单：已读取 %1 条"));
    Cursor cursor = database.queryFiltered(QStringLiteral("select * from 入出库表 "), filterClause,
                                           QStringLiteral(" order by id asc"));
    std::vector<ListedLine> lines;
    while (!cursor.eof()) {
        ListedLine& line = lines.emplace_back();
        line.number = shownText(cursor, kTable, QStringLiteral("编号"));
        line.name = shownText(cursor, kTable, QStringLiteral("名称"));
        line.unit = shownText(cursor, kTable, QStringLiteral("单位"));
        const auto currency = [](const Variant& v) { return v.toCurrency(); };
        const auto single = [](const Variant& v) { return static_cast<float>(v.toDouble()); };
        line.price = convertedValue(cursor, kTable, QStringLiteral("单价"), currency);
        line.quantityIn = convertedValue(cursor, kTable, QStringLiteral("入库数量"), single);
        line.quantityOut = convertedValue(cursor, kTable, QStringLiteral("出库数量"), single);
        line.amount = convertedValue(cursor, kTable, QStringLiteral("金额"), currency);
        line.date = convertedValue(cursor, kTable, QStringLiteral("日期"), [](const Variant& v) { return v.toOleDate(); });
        line.merchant = shownText(cursor, kTable, QStringLiteral("货商"));
        line.remark = shownText(cursor, kTable, QStringLiteral("备注"));
        cursor.moveNext();
        progress.advance(static_cast<qsizetype>(lines.size()));
    }
    cursor.close();
    return lines;
}

void fillMovementGrid(GridInterface& grid, const std::vector<ListedLine>& lines, ViewProgress& progress)
{
    progress.stage(QStringLiteral("正在显示入出库单……"), static_cast<qsizetype>(lines.size()));
    prepareViewGrid(grid, listingColumns());
    std::int32_t r = 2;
    for (const ListedLine& line : lines) {
        grid.setRows(r);
        grid.SetValue(r, 1, line.number);
        grid.SetValue(r, 2, line.name);
        grid.SetValue(r, 3, line.unit);
        grid.SetValue(r, 4, Variant::currency(line.price));
        grid.SetValue(r, 5, line.quantityIn);
        grid.SetValue(r, 6, line.quantityOut);
        grid.SetValue(r, 7, Variant::currency(line.amount));
        grid.SetValue(r, 8, Variant::date(line.date));
        grid.SetValue(r, 9, line.merchant);
        grid.SetValue(r, 10, line.remark);
        progress.advance(r - 1);
        ++r;
    }
    grid.Refresh();
}

ViewOutcome showMovementListing(QWidget* parent, GridInterface& grid)
{
    if (!runFilterBuilder(parent, kMovementsView))
        return ViewOutcome::Unchanged;
    return buildReportingFaults(parent, [&] {
        ViewProgress progress(parent);
        StockDatabase& database = warehouse();
        const std::vector<ListedLine> lines = readListedLines(database, FilterClause[kMovementsView], progress);
        progress.stage(QStringLiteral("正在重建库存表和月统计表……"));
        writeDerivedTables(database, groupListedLines(lines));
        fillMovementGrid(grid, lines, progress);
        return lines.empty() ? ViewOutcome::ShownEmpty : ViewOutcome::Shown;
    });
}

} // namespace stock
