#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// The program is Simplified Chinese whatever the machine's locale: these are its
// "system" formats, fixed here once.

// Sets the default locale, and maps the drawing font 宋体 to an installed CJK face.
void installChineseLocale();

// Short date "yyyy/M/d"; with " H:mm:ss" when a time of day is present; the time
// alone for a date of day zero (1899-12-30) with a time.
QString formatDateText(const QDateTime& dt);
QString formatShortDate(const QDate& date);

// Reads "yyyy/M/d" or "yyyy-M-d", each with an optional " H:mm" or " H:mm:ss".
std::optional<QDateTime> parseDateText(const QString& text);

// Form geometry is in twips, grid geometry in pixels: a fixed 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

} // namespace platform
