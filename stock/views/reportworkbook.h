#pragma once

#include "stock/views/reporttable.h"

#include <QString>
#include <stdexcept>

namespace stock {

// Why a report workbook could not be written, in words for the user.
class ReportWriteError : public std::runtime_error {
public:
    explicit ReportWriteError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}

    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// Writes `table` to `filePath` as a workbook of one sheet named after the title: the title
// merged and centred over row 1 in bold 24 point, the headers in row 2, the rows below,
// thin borders round every cell from row 2 to the last row, columns as wide as their
// contents, zoom 100. Texts stay texts, numbers numbers, dates are date cells shown as
// yyyy/m/d. An existing file is overwritten. Raises ReportWriteError.
void writeReportWorkbook(const ReportTable& table, const QString& filePath);

// The width of `text` in a sheet's column units: one per character, two for a character
// of East Asian width (Chinese, Japanese, Korean, full-width forms).
int displayWidth(const QString& text);

} // namespace stock
