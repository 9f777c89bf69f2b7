/*
 * Reads and writes civil dates and times with no time zone or locale. readDateTime tries the
 * time-alone form before the date form and rebuilds each part with QDate and QTime, so text that
 * fits a form but names no real day or time gives nothing. formatDateTime walks a pattern through
 * a fixed token table, and formatDateTimeText chains the two.
 */
#include "platform/datetimepattern.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringView>

namespace platform {

namespace {

// One- and two-digit years: 00–29 are this century's, 30–99 the last one's.
std::optional<int> yearOf(QStringView digits)
{
    // The digit count picks the rule: "07" gives 2007 and "45" gives 1945. "0045" gives nothing,
    // because a four-digit year must reach 100, and three digits always give nothing.
    const int year = digits.toInt();
    switch (digits.size()) {
    case 1:
    case 2: return year < 30 ? 2000 + year : 1900 + year;
    case 4:
        if (year >= 100)
            return year;
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<QTime> timeOf(const QRegularExpressionMatch& m, int first)
{
    // Seconds come from the third group when present, else 0. QTime rejects out-of-range parts, so
    // "24:00" or "9:60" gives nothing.
    const QTime time(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                     m.hasCaptured(first + 2) ? m.captured(first + 2).toInt() : 0);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

struct PatternToken {
    QStringView letters;
    QString (*write)(const CivilDateTime&);
};

// Longest first, so that "yyyy" is not read as two "yy".
const PatternToken kTokens[] = {
    {u"yyyy", [](const CivilDateTime& v) { return QString::number(v.date.year()).rightJustified(4, u'0'); }},
    {u"yy", [](const CivilDateTime& v) { return twoDigits(v.date.year() % 100); }},
    {u"MM", [](const CivilDateTime& v) { return twoDigits(v.date.month()); }},
    {u"M", [](const CivilDateTime& v) { return QString::number(v.date.month()); }},
    {u"dd", [](const CivilDateTime& v) { return twoDigits(v.date.day()); }},
    {u"d", [](const CivilDateTime& v) { return QString::number(v.date.day()); }},
    {u"HH", [](const CivilDateTime& v) { return twoDigits(v.time.hour()); }},
    {u"H", [](const CivilDateTime& v) { return QString::number(v.time.hour()); }},
    {u"mm", [](const CivilDateTime& v) { return twoDigits(v.time.minute()); }},
    {u"m", [](const CivilDateTime& v) { return QString::number(v.time.minute()); }},
    {u"ss", [](const CivilDateTime& v) { return twoDigits(v.time.second()); }},
    {u"s", [](const CivilDateTime& v) { return QString::number(v.time.second()); }},
};

} // namespace

QDate dayZero()
{
    return QDate(1899, 12, 30);
}

CivilDateTime currentCivilDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    // Milliseconds are dropped, leaving whole seconds like every value readDateTime gives.
    return {now.date(), QTime(time.hour(), time.minute(), time.second())};
}

std::optional<CivilDateTime> readDateTime(const QString& text)
{
    // The backreference \2 makes both separators equal, so "2024/3-5" is no date.
    static const QRegularExpression dateForm(
        QStringLiteral(R"(^\s*(\d{1,4})([/-])(\d{1,2})\2(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression timeForm(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));

    // The time form goes first. A match whose time is invalid gives nothing rather than being
    // tried as a date, which needs separators anyway.
    if (const auto m = timeForm.match(text); m.hasMatch()) {
        const auto time = timeOf(m, 1);
        if (!time)
            return std::nullopt;
        return CivilDateTime{dayZero(), *time};
    }
    const auto m = dateForm.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto year = yearOf(m.capturedView(1));
    if (!year)
        return std::nullopt;
    // "2024-2-30" fits the form, but QDate rejects it.
    const QDate date(*year, m.capturedView(3).toInt(), m.capturedView(4).toInt());
    if (!date.isValid())
        return std::nullopt;
    CivilDateTime result{date, QTime(0, 0)};
    if (m.hasCaptured(5)) {
        const auto time = timeOf(m, 5);
        if (!time)
            return std::nullopt;
        result.time = *time;
    }
    return result;
}

QString formatDateTime(const CivilDateTime& value, const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() + 4);
    const QStringView rest(pattern);
    qsizetype i = 0;
    // At each position the first table token that matches is written and skipped; otherwise one
    // character is copied. With 2024-03-05 09:07:00, the pattern "yyyy/M/d H:mm" gives "2024/3/5
    // 9:07".
    while (i < rest.size()) {
        const PatternToken* token = nullptr;
        for (const PatternToken& t : kTokens) {
            if (rest.sliced(i).startsWith(t.letters)) {
                token = &t;
                break;
            }
        }
        if (token) {
            out += token->write(value);
            i += token->letters.size();
        } else {
            out += rest[i];
            ++i;
        }
    }
    return out;
}

QString formatDateTimeText(const QString& text, const QString& pattern)
{
    const auto value = readDateTime(text);
    // Text that does not read as a date passes through unchanged.
    return value ? formatDateTime(*value, pattern) : text;
}

} // namespace platform
