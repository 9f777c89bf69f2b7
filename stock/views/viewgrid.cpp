/*
 * Shared helpers for the view builders. They prepare the grid's title row and column styles, and
 * read cursor fields, raising DatabaseError messages that name the table, the row's ID and the
 * column. They also turn the faults a build raises into message boxes and hand whole numbers to
 * the grid as a Long or a Double.
 */
#include "stock/views/viewgrid.h"

#include "platform/dialogs.h"
#include "stock/database/blanks.h"
#include "stock/database/cursor.h"
#include "stock/database/databaseerror.h"
#include "stock/database/warehousenames.h"
#include "stock/startup/databaseerrormessage.h"

#include <limits>

namespace stock {

void prepareViewGrid(GridInterface& grid, const std::vector<ViewColumn>& columns)
{
    namespace tc = tabulon_contract;
    const auto count = static_cast<std::int32_t>(columns.size());
    grid.setCols(count);
    grid.setRows(1);
    grid.Refresh();
    for (std::int32_t x = 1; x <= count; ++x)
        grid.SetValue(1, x, columns[x - 1].header);
    grid.SetRowToHead(1, true);
    for (std::int16_t x = 1; x <= count; ++x) {
        const ViewColumn& c = columns[x - 1];
        grid.SetStyle(x, c.width, c.alignment, tc::CollStyle, true, c.type, c.parameters);
    }
    grid.setEdit(false);
    grid.Refresh();
}

platform::Variant shownValue(const Cursor& cursor, const QString& table, const QString& column)
{
    // The row's ID is read again only to build the message, so a fault names the row by ID rather
    // than by position.
    platform::Variant value = cursor.field(column);
    if (value.isNull())
        throw DatabaseError(QStringLiteral("%1中 ID 为 %2 的行的“%3”是空值，不能显示。")
                                .arg(table, cursor.field(names::kId).toText(), column));
    return value;
}

QString shownText(const Cursor& cursor, const QString& table, const QString& column)
{
    // Trimming comes after the Null check, so a field holding only blanks gives empty text, not a
    // fault.
    return trimBlanks(shownValue(cursor, table, column).toText());
}

void throwUnconvertible(const Cursor& cursor, const QString& table, const QString& column,
                        const platform::AutomationError& error)
{
    throw DatabaseError(
        QStringLiteral("%1中 ID 为 %2 的行的“%3”无法转换：%4")
            .arg(table, cursor.field(names::kId).toText(), column, platform::AutomationError::describe(error.kind())));
}

ViewOutcome buildReportingFaults(QWidget* parent, const std::function<ViewOutcome()>& build)
{
    try {
        return build();
    } catch (const DatabaseError& e) {
        showDatabaseError(parent, e);
    } catch (const platform::AutomationError& e) {
        platform::showMessage(parent,
                              QStringLiteral("表格控件出错：%1").arg(platform::AutomationError::describe(e.kind())),
                              QStringLiteral("错误提示"));
    }
    // Reached only after one of the two caught faults; any other exception goes on to the caller.
    return ViewOutcome::Unchanged;
}

platform::Variant wholeNumber(std::int64_t value)
{
    // For example 3,000,000,000 is beyond the Long range and goes as a Double; a Double holds
    // every whole number up to 2^53 exactly.
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(value);
    return static_cast<double>(value);
}

} // namespace stock
