#include "stock/views/stockview.h"

#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/viewprogress.h"
#include "stock/views/viewstate.h"

#include <limits>
#include <vector>

namespace stock {

namespace {

namespace tc = tabulon_contract;
using platform::Variant;

const QString kTable = QStringLiteral("库存表");

const std::vector<ViewColumn>& stockColumns()
{
    static const std::vector<ViewColumn> columns = [] {
        const std::vector<Variant> amount{std::int16_t(500), std::int16_t(0), std::int16_t(2)};
        return std::vector<ViewColumn>{
            {QStringLiteral("名称"), 88, tc::Center_Alignment, tc::TextType},
            {QStringLiteral("单位"), 112, tc::Center_Alignment, tc::TextType},
            {QStringLiteral("库存数量"), 64, tc::Center_Alignment, tc::NumericType,
             {std::int16_t(500), std::int16_t(0), std::int16_t(0)}},
            {QStringLiteral("入库金额"), 64, tc::Center_Alignment, tc::NumericType, amount},
            {QStringLiteral("出库金额"), 64, tc::Center_Alignment, tc::NumericType, amount},
            {QStringLiteral("金额"), 64, tc::Center_Alignment, tc::NumericType, amount},
        };
    }();
    return columns;
}

struct StockRow {
    QString name;
    QString unit;
    Variant quantity;
    Variant amountIn; // the three amounts as read
    Variant amountOut;
    Variant net;
};

// The stock as a 16-bit integer where it fits; a larger stock is still shown as the whole
// number it is.
Variant stockQuantity(std::int64_t quantity)
{
    if (quantity <= std::numeric_limits<std::int16_t>::max())
        return static_cast<std::int16_t>(quantity);
    return wholeNumber(quantity);
}

} // namespace

ViewOutcome showStockView(QWidget* parent, GridInterface& grid)
{
    if (!runFilterBuilder(parent, kStockView))
        return ViewOutcome::Unchanged;
    return buildReportingFaults(parent, [&] {
        ViewProgress progress(parent);
        progress.countingStage(QStringLiteral("正在读取库存表：已读取 %1 行"));
        std::vector<StockRow> rows;
        std::int64_t totalIn = 0;
        std::int64_t totalOut = 0;
        std::int64_t totalNet = 0;
        Cursor cursor = warehouse().queryFiltered(QStringLiteral("select * from 库存表 "), FilterClause[kStockView]);
        for (qsizetype read = 1; !cursor.eof(); ++read) {
            const std::int64_t quantity = std::int64_t(convertedValue(cursor, kTable, QStringLiteral("入库数量"), longOf)) -
                                          convertedValue(cursor, kTable, QStringLiteral("出库数量"), longOf);
            // Nothing in stock, or more out than in: neither shown nor counted.
            if (quantity > 0) {
                StockRow& row = rows.emplace_back();
                row.name = shownText(cursor, kTable, QStringLiteral("名称"));
                row.unit = shownText(cursor, kTable, QStringLiteral("单位"));
                row.quantity = stockQuantity(quantity);
                row.amountIn = shownValue(cursor, kTable, QStringLiteral("入库金额"));
                row.amountOut = shownValue(cursor, kTable, QStringLiteral("出库金额"));
                row.net = shownValue(cursor, kTable, QStringLiteral("金额"));
                totalIn += convertedValue(cursor, kTable, QStringLiteral("入库金额"), longOf);
                totalOut += convertedValue(cursor, kTable, QStringLiteral("出库金额"), longOf);
                totalNet += convertedValue(cursor, kTable, QStringLiteral("金额"), longOf);
            }
            cursor.moveNext();
            progress.advance(read);
        }
        cursor.close();

        progress.stage(QStringLiteral("正在显示库存……"), static_cast<qsizetype>(rows.size()));
        prepareViewGrid(grid, stockColumns());
        std::int32_t r = 2;
        for (const StockRow& row : rows) {
            grid.setRows(r);
            grid.SetValue(r, 1, row.name);
            grid.SetValue(r, 2, row.unit);
            grid.SetValue(r, 3, row.quantity);
            grid.SetValue(r, 4, row.amountIn);
            grid.SetValue(r, 5, row.amountOut);
            grid.SetValue(r, 6, row.net);
            progress.advance(r - 1);
            ++r;
        }
        if (r > 2) {
            grid.setRows(r);
            grid.SetValue(r, 1, QStringLiteral("总计"));
            grid.SetValue(r, 4, wholeNumber(totalIn));
            grid.SetValue(r, 5, wholeNumber(totalOut));
            grid.SetValue(r, 6, wholeNumber(totalNet));
        }
        grid.Refresh();
        return ViewOutcome::Shown;
    });
}

} // namespace stock
