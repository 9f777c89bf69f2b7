#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// The program is Simplified Chinese whatever the machine's locale: these are its
// "system" formats, fixed here once.

// Sets the default locale, and maps the drawing font 宋体 to an installed CJK face.
void installChineseLocale();

// Dates are civil dates and times with no time zone. They are handed out as QDateTime in
// UTC, the one time spec that asks the time zone nothing: a day whose midnight a
// daylight-saving change skips is a day like any other. Callers read date() and time().

// Short date "yyyy/M/d"; with " H:mm:ss" when a time of day is present; the time
// alone for a date of day zero (1899-12-30) with a time; empty for an invalid date.
QString formatDateText(const QDateTime& dt);
QString formatShortDate(const QDate& date);

// Reads "yyyy/M/d" or "yyyy-M-d", each with an optional " H:mm" or " H:mm:ss". Years of
// one or two digits read as 2000–2029 (00–29) and 1930–1999 (30–99); a year of three
// digits is no date, one of four digits must lie in 100..9999.
std::optional<QDateTime> parseDateText(const QString& text);

// Form geometry is in twips, grid geometry in pixels: a fixed 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

} // namespace platform
