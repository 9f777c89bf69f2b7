#pragma once

#include <QString>

namespace stock {

// The warehouse's texts are padded with blanks (U+0020) to their field's width; only those
// count here, not tabs or other white space.

// Empty or only blanks.
bool isBlank(const QString& text);

// `text` without the blanks at its start and end.
QString trimBlanks(const QString& text);

// `text` without the blanks at its end.
QString trimTrailingBlanks(const QString& text);

} // namespace stock
