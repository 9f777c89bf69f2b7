#include "stock/views/stockview.h"

#include "stock/database/cursor.h"
#include "stock/database/warehousenames.h"
#include "stock/views/summedview.h"
#include "stock/views/viewstate.h"

#include <limits>
#include <vector>

namespace stock {

namespace {

namespace tc = tabulon_contract;
using platform::Variant;

// The stock as a 16-bit integer where it fits; a larger stock is still shown as the whole
// number it is.
Variant stockQuantity(std::int64_t quantity)
{
    if (quantity <= std::numeric_limits<std::int16_t>::max())
        return static_cast<std::int16_t>(quantity);
    return wholeNumber(quantity);
}

std::optional<SummedRow> readStockRow(const Cursor& cursor)
{
    const std::int64_t quantity = std::int64_t(convertedValue(cursor, names::kStockTable, names::kQuantityIn, longOf)) -
                                  convertedValue(cursor, names::kStockTable, names::kQuantityOut, longOf);
    // Nothing in stock, or more out than in: neither shown nor counted.
    if (quantity <= 0)
        return std::nullopt;
    SummedRow row;
    row.cells = {shownText(cursor, names::kStockTable, names::kName),
                 shownText(cursor, names::kStockTable, names::kUnit), stockQuantity(quantity)};
    appendAmounts(cursor, names::kStockTable, row);
    return row;
}

const SummedView& stockView()
{
    static const SummedView view = [] {
        // clang-format off
        return SummedView{
            kStockView,
            names::kStockTable,
            QStringLiteral("正在读取库存表：已读取 %1 行"),
            QStringLiteral("正在显示库存……"),
            withAmountColumns({
                {QStringLiteral("名称"), 88, tc::Center_Alignment, tc::TextType},
                {QStringLiteral("单位"), 112, tc::Center_Alignment, tc::TextType},
                {QStringLiteral("库存数量"), 64, tc::Center_Alignment, tc::NumericType,
                 {std::int16_t(500), std::int16_t(0), std::int16_t(0)}},
            }),
            readStockRow,
        };
        // clang-format on
    }();
    return view;
}

} // namespace

ViewOutcome showStockView(QWidget* parent, GridInterface& grid)
{
    return showSummedView(parent, grid, stockView());
}

} // namespace stock
