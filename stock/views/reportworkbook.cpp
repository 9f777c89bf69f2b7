/*
 * Turns a ReportTable into a one-sheet xlsx file through libxlsxwriter: a merged bold title in row
 * 1, then the header and data rows with every cell bordered, and each column sized to its widest
 * shown text. Workbook owns the library handle, and close must be its last call, because closing
 * is what writes the file and reports whether that worked. Each library call's result passes
 * through check, which turns a failure into a ReportWriteError naming the cell concerned.
 */
#include "stock/views/reportworkbook.h"

#include "platform/locale.h"
#include "platform/variant.h"
#include "stock/database/blanks.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#include <xlsxwriter.h>

namespace stock {

namespace {

constexpr double kTitlePoints = 24;
constexpr double kTitleRowHeight = 33; // points: room for the 24-point title
constexpr int kColumnPadding = 2;      // column units beside the widest content
constexpr int kMaxColumnWidth = 255;   // the sheet's limit
constexpr lxw_row_t kHeaderRow = 1;    // zero-based: row 2 of the sheet

// Builds the spreadsheet name from zero-based positions in bijective base 26. Column 0, row 0
// gives A1; column 25 gives Z; column 26 gives AA (c = 27 yields A, then c = 1 yields A).
QString cellName(lxw_row_t row, lxw_col_t col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// `systemError` is errno right after the library gave up.
QString reasonOf(lxw_error error, const QString& filePath, int systemError)
{
    const QString file = QDir::toNativeSeparators(filePath);
    const QString system = QString::fromLocal8Bit(std::strerror(systemError));
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("无法创建文件 %1：%2").arg(file, system);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("无法使用临时文件：%1").arg(system);
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("写入文件 %1 时出错：%2").arg(file, system);
    default: return QString::fromUtf8(lxw_strerror(error));
    }
}

// Owns the workbook until it is closed; one that is abandoned is still closed, since that
// is the library's only way to free it (the caller discards the file).
class Workbook {
public:
    explicit Workbook(const QString& filePath) : filePath_(filePath)
    {
        book_ = workbook_new(QFile::encodeName(filePath).constData());
        if (!book_)
            throw ReportWriteError(QStringLiteral("无法建立工作簿：内存不足。"));
    }
    ~Workbook()
    {
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }

    void close()
    {
        // errno is cleared first and read right after, so the reason reflects this close and not
        // an older failure.
        errno = 0;
        const lxw_error error = workbook_close(book_);
        const int systemError = errno;
        // Cleared before the throw, so the destructor does not close the same workbook a second
        // time.
        book_ = nullptr;
        if (error != LXW_NO_ERROR)
            throw ReportWriteError(reasonOf(error, filePath_, systemError));
    }

private:
    QString filePath_;
    lxw_workbook* book_ = nullptr;
};

// Formats of the bordered cells.
struct CellFormats {
    lxw_format* plain;
    lxw_format* date;
    lxw_format* dateTime;
};

// Each call adds a separate format to the workbook; the three bordered formats start out alike and
// differ only by the number formats set later.
lxw_format* borderedFormat(lxw_workbook* book)
{
    lxw_format* format = workbook_add_format(book);
    format_set_border(format, LXW_BORDER_THIN);
    return format;
}

bool hasTimeOfDay(const QDateTime& date)
{
    // Any time other than exact midnight, milliseconds included, counts as a time of day and
    // selects the date-and-time format.
    return date.time() != QTime(0, 0);
}

// A date the sheet cannot hold as a date (before 1900) is written as its text.
bool sheetCanHold(const QDateTime& date)
{
    // Years 1900 to 9999 inclusive; an invalid date also fails this test and is written as text.
    return date.isValid() && date.date().year() >= 1900 && date.date().year() <= 9999;
}

// What the cell shows, for its column's width. Trailing blanks show nothing: texts padded
// to a fixed width as stored (备注, 货商) would otherwise widen their columns for nothing.
QString shownText(const ReportCell& cell)
{
    switch (cell.kind) {
    case ReportCell::Blank: return QString();
    // Only the measured text drops trailing blanks; writeCell writes the cell's text unchanged.
    case ReportCell::Text: return trimTrailingBlanks(cell.text);
    case ReportCell::Number: return platform::generalText(cell.number);
    case ReportCell::Date:
        // Uses the same midnight test as writeCell's choice of format.
        return hasTimeOfDay(cell.date) ? platform::formatDateText(cell.date)
                                       : platform::formatShortDate(cell.date.date());
    }
    return QString();
}

void check(lxw_error error, lxw_row_t row, lxw_col_t col)
{
    switch (error) {
    case LXW_NO_ERROR: return;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        throw ReportWriteError(
            QStringLiteral("单元格 %1 的文字超过了工作表单元格能容纳的 32767 个字符。").arg(cellName(row, col)));
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        // The row limit shown is the library's LXW_ROW_MAX.
        throw ReportWriteError(QStringLiteral("报表超出了工作表的范围（最多 %1 行）。").arg(LXW_ROW_MAX));
    default:
        throw ReportWriteError(
            QStringLiteral("单元格 %1：%2").arg(cellName(row, col), QString::fromUtf8(lxw_strerror(error))));
    }
}

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const ReportCell& cell, const CellFormats& formats)
{
    switch (cell.kind) {
    case ReportCell::Blank: check(worksheet_write_blank(sheet, row, col, formats.plain), row, col); return;
    case ReportCell::Text:
        // An empty text is written blank but with the bordered format, so the cell keeps its
        // border.
        if (cell.text.isEmpty())
            check(worksheet_write_blank(sheet, row, col, formats.plain), row, col);
        else
            check(worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), formats.plain), row, col);
        return;
    case ReportCell::Number:
        check(worksheet_write_number(sheet, row, col, cell.number, formats.plain), row, col);
        return;
    case ReportCell::Date:
        // An unholdable date becomes its shown text in the plain bordered format: it keeps its
        // border but is no date cell.
        if (!sheetCanHold(cell.date)) {
            check(worksheet_write_string(sheet, row, col, shownText(cell).toUtf8().constData(), formats.plain), row,
                  col);
            return;
        }
        const QDate d = cell.date.date();
        const QTime t = cell.date.time();
        // Milliseconds go into the fractional seconds: 12:30:05.250 gives seconds 5.25.
        lxw_datetime value{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        check(worksheet_write_datetime(sheet, row, col, &value,
                                       hasTimeOfDay(cell.date) ? formats.dateTime : formats.date),
              row, col);
        return;
    }
}

} // namespace

int displayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        // Each code point in one of these ranges counts 2 and any other counts 1. toUcs4 makes a
        // character outside the basic plane one code point, not two surrogates. Example: 入库金额
        // counts 8, 2024 counts 4.
        const bool wide =
            (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
            (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
            (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
            (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

void writeReportWorkbook(const ReportTable& table, const QString& filePath)
{
    // Every row is written with exactly this many columns, taken from the headers.
    const auto columns = static_cast<lxw_col_t>(table.headers.size());
    Workbook book(filePath);
    // A title the library will not take as a sheet name comes back as null.
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), table.title.toUtf8().constData());
    if (!sheet)
        throw ReportWriteError(QStringLiteral("“%1”不能作为工作表的名称。").arg(table.title));

    lxw_format* titleFormat = workbook_add_format(book.get());
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, kTitlePoints);
    format_set_align(titleFormat, LXW_ALIGN_CENTER);
    // Three distinct formats, so setting a number format on one leaves the others plain.
    CellFormats formats{borderedFormat(book.get()), borderedFormat(book.get()), borderedFormat(book.get())};
    format_set_num_format(formats.date, "yyyy/m/d");
    format_set_num_format(formats.dateTime, "yyyy/m/d h:mm:ss");

    // The title is merged across every column of row 1, and any error here is reported at A1.
    check(worksheet_merge_range(sheet, 0, 0, 0, columns - 1, table.title.toUtf8().constData(), titleFormat), 0, 0);
    check(worksheet_set_row(sheet, 0, kTitleRowHeight, nullptr), 0, 0);

    // The title is left out of the widths: it spans the merged row.
    std::vector<int> widths(columns, 0);
    // Cells beyond the end of a row's list are written blank, so every row is bordered across all
    // columns. widths tracks the widest shown text per column, header included.
    const auto writeRow = [&](lxw_row_t row, const QList<ReportCell>& cells) {
        for (lxw_col_t col = 0; col < columns; ++col) {
            const ReportCell cell = col < cells.size() ? cells[col] : ReportCell::blank();
            writeCell(sheet, row, col, cell, formats);
            widths[col] = std::max(widths[col], displayWidth(shownText(cell)));
        }
    };
    QList<ReportCell> headers;
    for (const QString& header : table.headers)
        headers.append(ReportCell::ofText(header));
    writeRow(kHeaderRow, headers);
    lxw_row_t row = kHeaderRow + 1;
    for (const QList<ReportCell>& cells : table.rows)
        writeRow(row++, cells);

    for (lxw_col_t col = 0; col < columns; ++col) {
        // Example: a widest text of 8 gives 10 units; a width of 253 or more is capped at 255.
        const double width = std::min(widths[col] + kColumnPadding, kMaxColumnWidth);
        check(worksheet_set_column(sheet, col, col, width, nullptr), 0, col);
    }
    worksheet_set_zoom(sheet, 100);
    // Closing writes the file. If it fails, it throws and the destructor has nothing left to
    // close; an exception earlier leaves the destructor to close the abandoned workbook.
    book.close();
}

} // namespace stock
