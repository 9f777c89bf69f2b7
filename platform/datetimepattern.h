#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace platform {

// A civil date and time of day with no time zone, as the date field and its calendar hold
// them. Never passed through local time: a day whose midnight a daylight-saving change
// skips reads and writes like any other day.
struct CivilDateTime {
    QDate date;
    QTime time{0, 0};

    bool operator==(const CivilDateTime&) const = default;
};

// The automation date's day zero, on which a time of day alone stands.
QDate dayZero();

// The machine's clock now, as a civil date and time.
CivilDateTime currentCivilDateTime();

// Reads a date text: "yyyy/M/d" or "yyyy-M-d", each with an optional " H:mm" or
// " H:mm:ss", or a time of day alone ("H:mm" or "H:mm:ss") on day zero. Years of one or
// two digits read as 2000–2029 (00–29) and 1930–1999 (30–99); a year of three digits is
// not a date, one of four digits must lie in 100..9999. Blanks around the text are allowed.
std::optional<CivilDateTime> readDateTime(const QString& text);

// Writes `value` with `pattern`: yyyy (four digits), yy, MM, M, dd, d, HH, H, mm, m, ss and
// s (the doubled letters padded to two digits) are replaced, every other character is
// written as it stands.
QString formatDateTime(const CivilDateTime& value, const QString& pattern);

// The date field's one formatting step: `text` written with `pattern` when it reads as a
// date, `text` unchanged when it does not.
QString formatDateTimeText(const QString& text, const QString& pattern);

} // namespace platform
