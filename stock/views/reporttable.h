#pragma once

#include "stock/database/cursor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace stock {

// One cell of a printed view, typed as the workbook keeps it.
struct ReportCell {
    enum Kind { Blank, Text, Number, Date };

    Kind kind = Blank;
    QString text;
    double number = 0;
    QDateTime date;

    static ReportCell blank() { return {}; }
    static ReportCell ofText(const QString& text) { return {Text, text, 0, {}}; }
    static ReportCell ofNumber(double number) { return {Number, {}, number, {}}; }
    static ReportCell ofDate(const QDateTime& date) { return {Date, {}, 0, date}; }
};

// What 打印 reports for one view: the rows of its table selected with the view's filter.
struct ReportKind {
    int view;       // the reportView value
    QString title;  // sheet name and the title over row 1
    QString select; // fixed select fragment; the view's filter follows it
    QString tail;   // fixed text after the filter
    QStringList headers;
};

// The kind of report for a reportView value; nullptr for none (0 or anything else).
const ReportKind* reportKind(int view);

// The table under the title: the header row, then every row that is bordered with it.
// For the stock and monthly reports that is the data rows and the 总计 row, or a single
// empty row when no data row was written, so the bordered range always reaches one row
// past the data there; the movement report borders only its data rows.
struct ReportTable {
    QString title;
    QStringList headers;
    QList<QList<ReportCell>> rows;
};

// Walks `cursor` (the kind's select with the view's filter) from its current row to its
// end and makes the report's rows. Raises DatabaseError when a value cannot be read.
ReportTable readReportTable(const ReportKind& kind, Cursor& cursor);

} // namespace stock
