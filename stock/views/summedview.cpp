/*
 * Builds the summed views: each view supplies its table, columns, labels and a row reader, and
 * showSummedView asks for the filter, then reads the filtered table through that reader, adding up
 * the amounts of each row it keeps. It then fills the grid with the kept rows and a 总计 row.
 * withAmountColumns and appendAmounts both walk amountColumns, so the amount cells, the amounts
 * summed and the last three grid columns stay in the same order.
 */
#include "stock/views/summedview.h"

#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousenames.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/viewprogress.h"
#include "stock/views/viewstate.h"

namespace stock {

namespace {

const std::vector<QString>& amountColumns()
{
    static const std::vector<QString> columns{names::kAmountIn, names::kAmountOut, names::kAmount};
    return columns;
}

} // namespace

std::vector<ViewColumn> withAmountColumns(std::vector<ViewColumn> leading)
{
    namespace tc = tabulon_contract;
    const std::vector<platform::Variant> twoDecimals{std::int16_t(500), std::int16_t(0), std::int16_t(2)};
    for (const QString& column : amountColumns())
        leading.push_back({column, 64, tc::Center_Alignment, tc::NumericType, twoDecimals});
    return leading;
}

void appendAmounts(const Cursor& cursor, const QString& table, SummedRow& row)
{
    // Every amount is checked for Null before any is converted, so a row with both faults
    // reports the Null.
    for (const QString& column : amountColumns())
        row.cells.push_back(shownValue(cursor, table, column));
    for (const QString& column : amountColumns())
        row.amounts.push_back(convertedValue(cursor, table, column, longOf));
}

ViewOutcome showSummedView(QWidget* parent, GridInterface& grid, const SummedView& view)
{
    if (!runFilterBuilder(parent, view.view))
        return ViewOutcome::Unchanged;
    return buildReportingFaults(parent, [&] {
        ViewProgress progress(parent);
        progress.countingStage(view.readingLabel);
        std::vector<SummedRow> rows;
        // One total per amount column, in amountColumns order; every row the reader keeps must
        // carry that many amounts, since the loop below indexes row->amounts by these positions.
        std::vector<std::int64_t> totals(amountColumns().size(), 0);
        Cursor cursor = warehouse().queryFiltered(QStringLiteral("select * from %1 ").arg(view.table),
                                                  viewState().filterClause[view.view]);
        // read counts every row read, skipped ones included, starting at 1 so that the progress
        // after the first row shows 1.
        for (qsizetype read = 1; !cursor.eof(); ++read) {
            if (std::optional<SummedRow> row = view.readRow(cursor)) {
                for (std::size_t i = 0; i < totals.size(); ++i)
                    totals[i] += row->amounts[i];
                rows.push_back(std::move(*row));
            }
            cursor.moveNext();
            progress.advance(read);
        }
        cursor.close();

        progress.stage(view.showingLabel, static_cast<qsizetype>(rows.size()));
        prepareViewGrid(grid, view.columns);
        // Row 1 holds the titles, so data starts at row 2, and the grid is grown to r before each
        // row is written into it.
        std::int32_t r = 2;
        for (const SummedRow& row : rows) {
            grid.setRows(r);
            std::int32_t x = 1;
            for (const platform::Variant& cell : row.cells)
                grid.SetValue(r, x++, cell);
            progress.advance(r - 1);
            ++r;
        }
        // r is still 2 only when no row was kept; then no 总计 row is written.
        if (r > 2) {
            grid.setRows(r);
            grid.SetValue(r, 1, QStringLiteral("总计"));
            // The totals fill the last columns; for the stock view's 3 leading and 3 amount
            // columns, 6 − 3 + 1 puts the first total in column 4.
            auto x = static_cast<std::int32_t>(view.columns.size() - totals.size() + 1);
            for (std::int64_t total : totals)
                grid.SetValue(r, x++, wholeNumber(total));
        }
        grid.Refresh();
        // Reached only when the build raised no fault, so a failed build leaves the view 打印
        // reports as it was.
        viewState().reportView = view.view;
        return ViewOutcome::Shown;
    });
}

} // namespace stock
