#include "platform/locale.h"

#include <QFont>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace platform {

void installChineseLocale()
{
    QLocale chinese(QLocale::Chinese, QLocale::China);
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(chinese);
    const QStringList cjkFaces = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                                  QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")};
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
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,4})([/-])(\d{1,2})\2(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m.hasCaptured(5)) {
        time = QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.hasCaptured(7) ? m.captured(7).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

double pixelsToTwips(int pixels)
{
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

} // namespace platform
