#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace stock {

// How CurrentView and ReportView number the main window's views.
constexpr std::int16_t kNoView = 0;
constexpr std::int16_t kMovementsView = 1; // 入出库表
constexpr std::int16_t kStockView = 2;     // 库存表
constexpr std::int16_t kMonthlyView = 3;   // 月统计表

// The view that is asking the filter builder for a condition; set by each view button.
extern std::int16_t CurrentView;
// One filter per view, indexed by the view number 1..3 (element 0 stays unused): empty, or
// "WHERE " followed by the condition the builder composed. Views append it to their SELECT.
extern std::array<QString, 4> FilterClause;
// Cleared by a view button before it shows the builder; set by the builder's 确定.
extern bool FilterConfirmed;
// The view 打印 reports: 0 none, else the view whose filter was confirmed last.
extern std::int16_t ReportView;

} // namespace stock
