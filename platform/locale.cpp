/*
 * Fixes the program's locale, date text and twip conversions in one place. Date text goes through
 * readDateTime and comes back as a UTC QDateTime, so no time-zone rule touches it.
 */
#include "platform/locale.h"

#include "platform/datetimepattern.h"

#include <QFont>
#include <QLocale>
#include <cmath>

namespace platform {

void installChineseLocale()
{
    QLocale chinese(QLocale::Chinese, QLocale::China);
    // With no group separator, 12345 prints as "12345".
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(chinese);
    const QStringList cjkFaces = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                                  QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")};
    // Both names get the same ordered list of fallback faces.
    QFont::insertSubstitutions(QStringLiteral("宋体"), cjkFaces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), cjkFaces);
}

QString formatShortDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/M/d"));
}

QString formatDateText(const QDateTime& dt)
{
    const QTime t = dt.time();
    // Midnight counts as no time: 2024-03-05 00:00 gives "2024/3/5", and 1899-12-30 13:05 gives
    // "13:05:00".
    const bool hasTime = t.isValid() && t.msecsSinceStartOfDay() != 0;
    if (hasTime && dt.date() == QDate(1899, 12, 30))
        return t.toString(QStringLiteral("H:mm:ss"));
    QString text = formatShortDate(dt.date());
    if (hasTime)
        text += u' ' + t.toString(QStringLiteral("H:mm:ss"));
    return text;
}

std::optional<QDateTime> parseDateText(const QString& text)
{
    // The date forms only: a time of day alone, which the date reader also takes, is no date here.
    if (!text.contains(u'/') && !text.contains(u'-'))
        return std::nullopt;
    const std::optional<CivilDateTime> value = readDateTime(text);
    if (!value)
        return std::nullopt;
    return QDateTime(value->date, value->time, Qt::UTC);
}

int twipsToPixels(double twips)
{
    // lround rounds halves away from zero: 22 twips is 1.47 pixels and gives 1, while 23 twips is
    // 1.53 pixels and gives 2.
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

double pixelsToTwips(int pixels)
{
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

} // namespace platform
