#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace stock {

// How currentView and reportView number the main window's views.
constexpr std::int16_t kNoView = 0;
constexpr std::int16_t kMovementsView = 1; // 入出库表
constexpr std::int16_t kStockView = 2;     // 库存表
constexpr std::int16_t kMonthlyView = 3;   // 月统计表

// The module-level values the view buttons and the filter builder hand each other.
struct ViewState {
    // The view that is asking the filter builder for a condition; set by each view button.
    std::int16_t currentView = kNoView;
    // One filter per view, indexed by the view number 1..3 (element 0 stays unused): empty,
    // or "WHERE " followed by the condition the builder composed. Views append it to their
    // SELECT.
    std::array<QString, 4> filterClause;
    // Cleared by a view button before it shows the builder; set by the builder's 确定.
    bool filterConfirmed = false;
    // The view 打印 reports: 0 none, else the view whose filter was confirmed last.
    std::int16_t reportView = kNoView;
};

ViewState& viewState();

} // namespace stock
