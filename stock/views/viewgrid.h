#pragma once

#include "platform/variant.h"
#include "stock/gridclient/gridinterface.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace stock {

class Cursor;

// What became of a view button's run.
enum class ViewOutcome {
    Unchanged,  // the filter was cancelled, or a fault was reported: grid and tables are as they
                // were, unless the message says what was kept
    ShownEmpty, // the movement listing found no line: only the titles are shown, the derived tables are empty
    Shown,      // the grid shows the view
};

// One column of a view as the grid shows it: its title in row 1 and its SetStyle arguments.
struct ViewColumn {
    QString header;
    std::int16_t width;
    std::int16_t alignment;
    std::int16_t type;                           // editor kind
    std::vector<platform::Variant> parameters{}; // nTypeP2 onwards, as many as the kind takes
};

// Prepares the grid for a view, in the order the grid's contract expects: Cols, Rows = 1,
// Refresh, the titles into row 1, row 1 made a header row, one SetStyle per column (a visible
// body column), Edit off, Refresh.
void prepareViewGrid(GridInterface& grid, const std::vector<ViewColumn>& columns);

// The value of `column` in the cursor's current row, which belongs to `table`; a Null (only
// other programs write one) cannot be shown and raises DatabaseError naming the row.
platform::Variant shownValue(const Cursor& cursor, const QString& table, const QString& column);
// The same as text, blanks trimmed at both ends.
QString shownText(const Cursor& cursor, const QString& table, const QString& column);

[[noreturn]] void throwUnconvertible(const Cursor& cursor, const QString& table, const QString& column,
                                     const platform::AutomationError& error);

// The shown value converted by `convert`; a value that cannot be converted (an amount beyond
// the fixed-point range, say) raises DatabaseError naming the row as well.
template <typename Convert>
auto convertedValue(const Cursor& cursor, const QString& table, const QString& column, Convert convert)
{
    const platform::Variant value = shownValue(cursor, table, column);
    try {
        return convert(value);
    } catch (const platform::AutomationError& e) {
        throwUnconvertible(cursor, table, column, e);
    }
}

// A Long value as the views add it up.
inline std::int32_t longOf(const platform::Variant& value)
{
    return value.toInt32();
}

// Builds a view: runs `build`; a fault it raises (DatabaseError, or an error of the grid) is
// reported in a message box and gives Unchanged.
ViewOutcome buildReportingFaults(QWidget* parent, const std::function<ViewOutcome()>& build);

// A whole number as the grid gets it: a Long where it fits, else a Double holding it exactly.
platform::Variant wholeNumber(std::int64_t value);

} // namespace stock
