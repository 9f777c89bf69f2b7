#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace stock {

class StockDatabase;

// 打印: writes the view named by reportView, with that view's filterClause, into a new
// workbook in the reports folder and opens it with the desktop's program for workbooks.
// Nothing happens for no view or when the filter selects no row. The workbook is named
// after its title and the time, e.g. 库存报表-20261212-153000.xlsx (with "-2", "-3" … when
// that name is taken), and appears under that name only once it is complete. When nothing
// can open it a message says where it is; a failure to read or write says why.
// Returns the saved workbook's path, or an empty text when none was saved.
QString printReport(QWidget* parent, StockDatabase& database);

// The folder "报表" beside the warehouse files, which holds the reports.
QString reportsFolder(const StockDatabase& database);

// Opens a saved workbook; false when nothing could open it.
using ReportOpener = std::function<bool(const QString& filePath)>;
// Replaces the desktop opener (tests); an empty function restores it.
void setReportOpener(ReportOpener opener);

} // namespace stock
