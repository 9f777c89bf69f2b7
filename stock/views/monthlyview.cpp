#include "stock/views/monthlyview.h"

#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/viewprogress.h"
#include "stock/views/viewstate.h"

#include <vector>

namespace stock {

namespace {

namespace tc = tabulon_contract;
using platform::Variant;

const QString kTable = QStringLiteral("月统计表");

const std::vector<ViewColumn>& monthlyColumns()
{
    static const std::vector<ViewColumn> columns = [] {
        const std::vector<Variant> whole{std::int16_t(500), std::int16_t(0), std::int16_t(0)};
        const std::vector<Variant> amount{std::int16_t(500), std::int16_t(0), std::int16_t(2)};
        return std::vector<ViewColumn>{
            {QStringLiteral("年"), 88, tc::Center_Alignment, tc::NumericType, whole},
            {QStringLiteral("月"), 88, tc::Center_Alignment, tc::NumericType, whole},
            {QStringLiteral("入库金额"), 64, tc::Center_Alignment, tc::NumericType, amount},
            {QStringLiteral("出库金额"), 64, tc::Center_Alignment, tc::NumericType, amount},
            {QStringLiteral("金额"), 64, tc::Center_Alignment, tc::NumericType, amount},
        };
    }();
    return columns;
}

struct MonthRow {
    QString year; // as text
    QString month;
    Variant amountIn; // the three amounts as read
    Variant amountOut;
    Variant net;
};

} // namespace

ViewOutcome showMonthlyView(QWidget* parent, GridInterface& grid)
{
    if (!runFilterBuilder(parent, kMonthlyView))
        return ViewOutcome::Unchanged;
    return buildReportingFaults(parent, [&] {
        ViewProgress progress(parent);
        progress.countingStage(QStringLiteral("正在读取月统计表：已读取 %1 行"));
        std::vector<MonthRow> rows;
        std::int64_t totalIn = 0;
        std::int64_t totalOut = 0;
        std::int64_t totalNet = 0;
        Cursor cursor = warehouse().queryFiltered(QStringLiteral("select * from 月统计表 "), FilterClause[kMonthlyView]);
        for (qsizetype read = 1; !cursor.eof(); ++read) {
            MonthRow& row = rows.emplace_back();
            row.year = shownText(cursor, kTable, QStringLiteral("年"));
            row.month = shownText(cursor, kTable, QStringLiteral("月"));
            row.amountIn = shownValue(cursor, kTable, QStringLiteral("入库金额"));
            row.amountOut = shownValue(cursor, kTable, QStringLiteral("出库金额"));
            row.net = shownValue(cursor, kTable, QStringLiteral("金额"));
            totalIn += convertedValue(cursor, kTable, QStringLiteral("入库金额"), longOf);
            totalOut += convertedValue(cursor, kTable, QStringLiteral("出库金额"), longOf);
            totalNet += convertedValue(cursor, kTable, QStringLiteral("金额"), longOf);
            cursor.moveNext();
            progress.advance(read);
        }
        cursor.close();

        progress.stage(QStringLiteral("正在显示月统计……"), static_cast<qsizetype>(rows.size()));
        prepareViewGrid(grid, monthlyColumns());
        std::int32_t r = 2;
        for (const MonthRow& row : rows) {
            grid.setRows(r);
            grid.SetValue(r, 1, row.year);
            grid.SetValue(r, 2, row.month);
            grid.SetValue(r, 3, row.amountIn);
            grid.SetValue(r, 4, row.amountOut);
            grid.SetValue(r, 5, row.net);
            progress.advance(r - 1);
            ++r;
        }
        if (r > 2) {
            grid.setRows(r);
            grid.SetValue(r, 1, QStringLiteral("总计"));
            grid.SetValue(r, 3, wholeNumber(totalIn));
            grid.SetValue(r, 4, wholeNumber(totalOut));
            grid.SetValue(r, 5, wholeNumber(totalNet));
        }
        grid.Refresh();
        ReportView = kMonthlyView;
        return ViewOutcome::Shown;
    });
}

} // namespace stock
