#pragma once

#include <QDate>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace tabulon {

// The day table of one month as the calendar pop-up lays it out (its DayCells): columns
// 1 (Sunday) to 7 (Saturday), row 0 the header, row 1 the first week; 0 where no day
// stands.
class CalendarMonth {
public:
    // The month of `anyDay`.
    explicit CalendarMonth(const QDate& anyDay);

    // R: the header row plus the week rows.
    int rowCount() const { return rowCount_; }
    int daysInMonth() const { return daysInMonth_; }
    // Weekday of day 1: 1 Sunday … 7 Saturday.
    int firstWeekday() const { return firstWeekday_; }
    // DayCells(col, row) for col 0..7 and row 0..R; 0 for any other cell too.
    std::int32_t day(int col, int row) const;

private:
    int rowCount_ = 0;
    int daysInMonth_ = 0;
    int firstWeekday_ = 0;
    std::vector<std::int32_t> cells_; // (R + 1) rows of 8 columns
};

// The years the calendar navigates in: the range its year box accepts.
inline constexpr int kCalendarFirstYear = 1000;
inline constexpr int kCalendarLastYear = 4000;

// The day a navigation lands on: `day` in the given year and month, or the month's last
// day when it has fewer days. Nothing for a year outside the calendar's range or a month
// outside 1..12, so no search for a day can run without end.
std::optional<QDate> navigationDate(int year, int month, int day);
// The same from the texts of the year and month boxes, which must be whole numbers
// (blanks around allowed): "2007.5" passes a range test on its whole part but names no
// year.
std::optional<QDate> navigationDate(QStringView yearText, QStringView monthText, int day);

} // namespace tabulon
