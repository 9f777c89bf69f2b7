#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a test needs to see of a written .xlsx workbook: its sheet names and, of the first
// sheet, every cell with its type, value and format, the merged ranges, the column widths
// and the zoom. The workbook is a zip of XML parts, read with the unzip tool.
class XlsxContent {
public:
    struct Cell {
        bool exists = false;
        QString type; // "s" shared or inline text, "n" number, "b" boolean, "" no value
        QString text; // the text, or the number as written in the file
        double number = 0;
        int style = 0;
    };
    struct Style {
        bool bold = false;
        double size = 0;
        QString horizontal;               // alignment, empty for the default
        QString numberFormat;             // the format code; "General" for format 0
        QString left, right, top, bottom; // border styles, empty for none
    };

    explicit XlsxContent(const QString& path);

    // Empty when the workbook was read; else what went wrong.
    QString error;

    QStringList sheetNames;
    QStringList merges;        // "A1:J1"
    QMap<QString, Cell> cells; // by reference, "B3"
    QList<Style> styles;
    QMap<int, double> columnWidths; // by column number from 1
    QMap<int, double> rowHeights;   // by row number from 1, where set
    int zoom = 100;

    Cell cell(const QString& reference) const { return cells.value(reference); }
    Style styleOf(const QString& reference) const { return styles.value(cell(reference).style); }

    // "A" for 1, "J" for 10, "AA" for 27.
    static QString columnName(int column);
    static QString reference(int row, int column) { return columnName(column) + QString::number(row); }
    // Row and column numbers of a reference.
    static int rowOf(const QString& reference);
    static int columnOf(const QString& reference);

private:
    QByteArray part(const QString& path, const QString& member);
};
