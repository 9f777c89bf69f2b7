/*
 * Builds one month's day table and turns navigation input into a date. The constructor finds day
 * 1's weekday, fills the first week right-aligned, then the remaining days row by row; day() reads
 * the table. The text overload of navigationDate accepts only whole-number box texts, then
 * range-checks and clamps the day.
 */
#include "controls/datetime/calendarmonth.h"

#include <algorithm>
#include <cstddef>

namespace tabulon {

namespace {

// Where the cell (col, row) stands in the rows of 8 columns; both are at least 0.
std::size_t cellIndex(int col, int row)
{
    return static_cast<std::size_t>(row) * 8 + static_cast<std::size_t>(col);
}

} // namespace

CalendarMonth::CalendarMonth(const QDate& anyDay)
{
    const QDate first(anyDay.year(), anyDay.month(), 1);
    daysInMonth_ = first.daysInMonth();
    // Qt numbers Monday 1 to Sunday 7, so the modulo turns Sunday into 1 and Saturday into 7.
    firstWeekday_ = first.dayOfWeek() % 7 + 1;
    const int firstWeekDays = 8 - firstWeekday_;
    const int rest = daysInMonth_ - firstWeekDays;
    // December 2007 starts on a Saturday: firstWeekDays is 1, rest is 30, and rowCount_ is 2 + 4 +
    // 1 = 7.
    rowCount_ = 2 + rest / 7 + (rest % 7 != 0 ? 1 : 0);
    // Sized for rows 0..R, so day() can read row R, which stays all 0.
    cells_.assign(cellIndex(0, rowCount_ + 1), 0);

    auto cell = [this](int col, int row) -> std::int32_t& { return cells_[cellIndex(col, row)]; };
    // The first week fills from the right: column 7 holds its last day.
    for (int k = 1; k <= firstWeekDays; ++k)
        cell(8 - k, 1) = 9 - firstWeekday_ - k;
    int n = firstWeekDays;
    for (int row = 2; n < daysInMonth_; ++row) {
        for (int col = 1; col <= 7 && n < daysInMonth_; ++col)
            cell(col, row) = ++n;
    }
}

std::int32_t CalendarMonth::day(int col, int row) const
{
    if (col < 0 || col > 7 || row < 0 || row > rowCount_)
        return 0;
    return cells_[cellIndex(col, row)];
}

std::optional<QDate> navigationDate(int year, int month, int day)
{
    if (year < kCalendarFirstYear || year > kCalendarLastYear || month < 1 || month > 12)
        return std::nullopt;
    const QDate first(year, month, 1);
    // Day 31 in February 2023 gives the 28th.
    return QDate(year, month, std::clamp(day, 1, first.daysInMonth()));
}

namespace {

// A whole number of up to nine digits, blanks around allowed.
std::optional<int> wholeNumber(QStringView text)
{
    const QStringView digits = text.trimmed();
    // At most nine digits keep toInt within int range.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return digits.toInt();
}

} // namespace

std::optional<QDate> navigationDate(QStringView yearText, QStringView monthText, int day)
{
    const auto year = wholeNumber(yearText);
    const auto month = wholeNumber(monthText);
    if (!year || !month)
        return std::nullopt;
    return navigationDate(*year, *month, day);
}

} // namespace tabulon
