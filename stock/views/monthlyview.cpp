/*
 * Describes the monthly statistics view once as a SummedView and shows it through showSummedView.
 * The description gives the table to read, the progress texts, the 年 and 月 columns followed by the
 * shared amount columns, and readMonthRow. readMonthRow turns each cursor row into the year and
 * month as shown text, followed by the amount cells.
 */
#include "stock/views/monthlyview.h"

#include "stock/database/cursor.h"
#include "stock/database/warehousenames.h"
#include "stock/views/summedview.h"
#include "stock/views/viewstate.h"

#include <vector>

namespace stock {

namespace {

namespace tc = tabulon_contract;
using platform::Variant;

std::optional<SummedRow> readMonthRow(const Cursor& cursor)
{
    SummedRow row;
    // Year and month as text.
    row.cells = {shownText(cursor, names::kMonthlyTable, names::kYear),
                 shownText(cursor, names::kMonthlyTable, names::kMonth)};
    appendAmounts(cursor, names::kMonthlyTable, row);
    // Never returns std::nullopt, so every row read from the monthly table is shown.
    return row;
}

const SummedView& monthlyView()
{
    // Built on the first call and kept. A function-local static is initialized only once, even
    // with concurrent callers.
    static const SummedView view = [] {
        const std::vector<Variant> whole{std::int16_t(500), std::int16_t(0), std::int16_t(0)};
        // clang-format off
        return SummedView{
            kMonthlyView,
            names::kMonthlyTable,
            QStringLiteral("正在读取月统计表：已读取 %1 行"),
            QStringLiteral("正在显示月统计……"),
            withAmountColumns({
                {QStringLiteral("年"), 88, tc::Center_Alignment, tc::NumericType, whole},
                {QStringLiteral("月"), 88, tc::Center_Alignment, tc::NumericType, whole},
            }),
            readMonthRow,
        };
        // clang-format on
    }();
    return view;
}

} // namespace

ViewOutcome showMonthlyView(QWidget* parent, GridInterface& grid)
{
    return showSummedView(parent, grid, monthlyView());
}

} // namespace stock
