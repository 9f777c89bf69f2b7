#include "platform/variant.h"

#include "platform/locale.h"

#include <QMimeData>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double roundHalfEven(double value)
{
    // The default floating-point rounding mode rounds ties to even.
    return std::nearbyint(value);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Reads sign, digits, decimal part and exponent from the start of `s` (ASCII only,
// blanks already removed). Returns the number of characters that form the number.
qsizetype scanNumber(const QString& s)
{
    // "-12.5e3x" scans as 7 characters. "1e" scans as 1, since an exponent marker without digits
    // is left out. "." and "+" scan as 0, since at least one digit is needed before or after the
    // point. The letters d and D mark an exponent just as e does.
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // The unicode() < 128 check keeps digits of other scripts, which isDigit accepts, out of the
    // number.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i;
}

double toDoubleAscii(const QString& s)
{
    QString t = s;
    t.replace(u'd', u'e').replace(u'D', u'e');
    return t.toDouble();
}

} // namespace

// obj_ holds the object as a shared pointer to const void, and each conversion casts it back
// according to type_, so type_ and obj_ must be set together.
Variant::Variant(const Font& f) : type_(FontObject), obj_(std::make_shared<Font>(f)) {}
// A null PicturePtr still makes a PictureObject: the value Nothing, which toPicture returns as
// nullptr.
Variant::Variant(PicturePtr p) : type_(PictureObject), obj_(std::move(p)) {}
Variant::Variant(const QStringList& list) : type_(StringArray), obj_(std::make_shared<QStringList>(list)) {}
Variant::Variant(DataObjectPtr data) : type_(DataObject), obj_(std::move(data)) {}

// The private Type constructor leaves the union zeroed before the scaled value is set, so
// currency(15000) is 1.5.
Variant Variant::currency(std::int64_t scaled)
{
    Variant v(Currency);
    v.v_.cy = scaled;
    return v;
}

Variant Variant::date(double oleDate)
{
    Variant v(Date);
    v.v_.d = oleDate;
    return v;
}

Variant Variant::fromDateTime(const QDateTime& dt)
{
    return date(platform::toOleDate(dt));
}

bool Variant::isNumber() const
{
    return type_ == Integer || type_ == Long || type_ == Single || type_ == Double || type_ == Currency;
}

QString Variant::toText() const
{
    switch (type_) {
    case Empty: return QString();
    case Null: throw AutomationError(ErrorKind::InvalidUseOfNull);
    // Booleans give these English words whatever the locale; Single and Double use generalText, so
    // -0.0 reads "0".
    case Boolean: return v_.b ? QStringLiteral("True") : QStringLiteral("False");
    case Integer: return QString::number(v_.i);
    case Long: return QString::number(v_.l);
    case Single: return generalText(v_.f);
    case Double: return generalText(v_.d);
    case Currency: return currencyText(v_.cy);
    case Date: return formatDateText(fromOleDate(v_.d));
    case String: return str_;
    case FontObject: return static_cast<const Font*>(obj_.get())->name;
    case PictureObject:
    case StringArray:
    case DataObject:
    case Missing: break;
    }
    throw AutomationError(ErrorKind::TypeMismatch);
}

double Variant::toDouble() const
{
    switch (type_) {
    case Empty: return 0.0;
    case Null: throw AutomationError(ErrorKind::InvalidUseOfNull);
    // True is -1, so Boolean True converted to an Integer is -1 as well.
    case Boolean: return v_.b ? -1.0 : 0.0;
    case Integer: return v_.i;
    case Long: return v_.l;
    case Single: return static_cast<double>(v_.f);
    case Double: return v_.d;
    // A scaled value of 12345 gives 1.2345.
    case Currency: return static_cast<double>(v_.cy) / 10000.0;
    case Date: return v_.d;
    case String: {
        // A text is tried first as a whole number, then as True or False ignoring case and
        // surrounding white space. So " true " gives -1 and "12abc" raises TypeMismatch.
        if (auto n = parseNumber(str_))
            return *n;
        if (str_.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (str_.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        break;
    }
    case FontObject:
    case PictureObject:
    case StringArray:
    case DataObject:
    case Missing: break;
    }
    throw AutomationError(ErrorKind::TypeMismatch);
}

std::int16_t Variant::toInt16() const
{
    if (type_ == Integer)
        return v_.i;
    return roundToInt16(toDouble());
}

std::int32_t Variant::toInt32() const
{
    if (type_ == Long)
        return v_.l;
    if (type_ == Integer)
        return v_.i;
    if (type_ == Currency) {
        // Exact for the whole range: no detour through double.
        std::int64_t q = v_.cy / 10000, r = v_.cy % 10000;
        // The division truncates toward zero and the remainder keeps the sign. 25000 gives q 2 and
        // r 5000 and stays 2, so 2.5 becomes 2. 35000 becomes 4. -35000 gives q -3 and r -5000,
        // and since -3 is odd it becomes -4.
        if (r > 5000 || (r == 5000 && (q & 1)))
            ++q;
        else if (r < -5000 || (r == -5000 && (q & 1)))
            --q;
        if (q < std::numeric_limits<std::int32_t>::min() || q > std::numeric_limits<std::int32_t>::max())
            throw AutomationError(ErrorKind::Overflow);
        return static_cast<std::int32_t>(q);
    }
    return roundToInt32(toDouble());
}

bool Variant::toBool() const
{
    if (type_ == Boolean)
        return v_.b;
    return toDouble() != 0.0;
}

std::int64_t Variant::toCurrency() const
{
    if (type_ == Currency)
        return v_.cy;
    // 1.23456 times 10000 is 12345.6, stored as 12346. A result too large for 64 bits raises
    // Overflow, and because the test is negated a NaN raises Overflow too.
    const double scaled = roundHalfEven(toDouble() * 10000.0);
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        throw AutomationError(ErrorKind::Overflow);
    return static_cast<std::int64_t>(scaled);
}

double Variant::toOleDate() const
{
    if (type_ == Date)
        return v_.d;
    if (type_ == String) {
        if (auto dt = parseDateText(str_))
            return platform::toOleDate(*dt);
    }
    const double number = toDouble();
    if (!fromOleDate(number).isValid())
        throw AutomationError(ErrorKind::Overflow);
    return number;
}

QDateTime Variant::toDateTime() const
{
    // The value from a parsed date text has not been through fromOleDate, so the result is checked
    // again here.
    QDateTime dt = fromOleDate(toOleDate());
    if (!dt.isValid())
        throw AutomationError(ErrorKind::Overflow);
    return dt;
}

Font Variant::toFont() const
{
    if (type_ != FontObject)
        throw AutomationError(ErrorKind::TypeMismatch);
    return *static_cast<const Font*>(obj_.get());
}

PicturePtr Variant::toPicture() const
{
    // For this type obj_ holds a Picture, so the cast back is to const Picture.
    if (type_ == PictureObject)
        return std::static_pointer_cast<const Picture>(obj_);
    // Empty and Missing both read as Nothing.
    if (type_ == Empty || type_ == Missing)
        return nullptr;
    throw AutomationError(ErrorKind::TypeMismatch);
}

QStringList Variant::toStringList() const
{
    if (type_ == StringArray)
        return *static_cast<const QStringList*>(obj_.get());
    if (type_ == Empty)
        return {};
    throw AutomationError(ErrorKind::TypeMismatch);
}

DataObjectPtr Variant::toDataObject() const
{
    // obj_ holds its object as const, but the data object is handed out writable, so the const is
    // cast away.
    if (type_ == DataObject)
        return std::const_pointer_cast<QMimeData>(std::static_pointer_cast<const QMimeData>(obj_));
    throw AutomationError(ErrorKind::TypeMismatch);
}

bool Variant::isNumeric() const
{
    // Empty counts as numeric and Null does not. A String counts only when its whole trimmed text
    // is a number.
    switch (type_) {
    case Empty:
    case Boolean:
    case Integer:
    case Long:
    case Single:
    case Double:
    case Currency: return true;
    case String: return parseNumber(str_).has_value();
    default: return false;
    }
}

bool Variant::isDate() const
{
    if (type_ == Date)
        return true;
    if (type_ == String)
        return parseDateText(str_).has_value();
    return false;
}

bool Variant::sameAs(const Variant& other) const
{
    // Types must match first, so Integer 1 and Long 1 differ here, and a Double never equals a
    // Date although both use the same union member.
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case Empty:
    case Null:
    case Missing: return true;
    case Boolean: return v_.b == other.v_.b;
    case Integer: return v_.i == other.v_.i;
    case Long: return v_.l == other.v_.l;
    // These are floating-point comparisons, so a NaN is never the same as itself.
    case Single: return v_.f == other.v_.f;
    case Double:
    case Date: return v_.d == other.v_.d;
    case Currency: return v_.cy == other.v_.cy;
    case String: return str_ == other.str_;
    case FontObject: return toFont() == other.toFont();
    case PictureObject:
    // Picture and data objects compare by pointer, while fonts and string arrays compare by
    // content.
    case DataObject: return obj_ == other.obj_;
    case StringArray: return toStringList() == other.toStringList();
    }
    return false;
}

std::int16_t roundToInt16(double value)
{
    const double r = roundHalfEven(value);
    // The test is negated so that NaN fails too. 32767.4 rounds to 32767 and passes; 32767.5
    // rounds to 32768 and raises Overflow.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw AutomationError(ErrorKind::Overflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t roundToInt32(double value)
{
    const double r = roundHalfEven(value);
    // As in roundToInt16, a NaN raises Overflow.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw AutomationError(ErrorKind::Overflow);
    return static_cast<std::int32_t>(r);
}

double leadingNumber(const QString& text)
{
    // Blanks anywhere are passed over, as the automation conversion of a leading number does.
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            compact.append(c);
    // "  1 2.5abc" compacts to "12.5abc" and gives 12.5. "abc" gives 0, and so does "1e999", whose
    // value is infinite.
    const qsizetype len = scanNumber(compact);
    if (len == 0)
        return 0.0;
    const double v = toDoubleAscii(compact.left(len));
    return std::isfinite(v) ? v : 0.0;
}

std::optional<double> parseNumber(const QString& text)
{
    // trimmed removes any white space around the text, not just the four blank characters
    // leadingNumber skips.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype len = scanNumber(t);
    // "12abc" gives no number, because the scanned length falls short of the text.
    if (len != t.size())
        return std::nullopt;
    const double v = toDoubleAscii(t);
    // "1e999" gives no number, because its value is infinite.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

QString withAutomationExponent(QString s)
{
    // "1e+20" -> "1E+20", "1e-05" -> "1E-05": the automation text form.
    return s.replace(u'e', u'E');
}

} // namespace

QString generalText(double value)
{
    // Comparing with 0.0 catches -0.0 too, so negative zero reads "0".
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // With 15 significant digits, 0.1 + 0.2 reads "0.3", and 1e20 reads "1E+20".
    return withAutomationExponent(QString::number(value, 'g', 15));
}

QString generalText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return generalText(static_cast<double>(value));
    // The value is widened to double but printed to 7 digits, so 0.1f reads "0.1" and not the
    // double's longer digits.
    return withAutomationExponent(QString::number(static_cast<double>(value), 'g', 7));
}

QString currencyText(std::int64_t scaled)
{
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also gives the magnitude of the most negative 64-bit value.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    // -12345 gives "1" and a fraction of 2345, so "-1.2345". 15000 gives the fraction "5000",
    // trimmed to "5", so "1.5". 30000 has no fraction and reads "3".
    QString text = QString::number(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

namespace {
// Day zero of the OLE dates.
const QDate oleEpoch(1899, 12, 30);
constexpr double kFirstOleDay = -657434.0; // 100-01-01
constexpr double kLastOleDay = 2958465.0;  // 9999-12-31
} // namespace

double toOleDate(const QDateTime& dt)
{
    // The time counts forward from the start of its day on both sides of day zero. So 1899-12-29
    // 18:00 gives days -1 and fraction 0.75, stored as -1.75.
    const qint64 days = oleEpoch.daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromOleDate(double oleDate)
{
    // Only days of the years 100 to 9999 are dates; anything else (NaN included) converts
    // to no day at all rather than to an integer out of range.
    if (!(oleDate > kFirstOleDay - 1.0 && oleDate < kLastOleDay + 1.0))
        return {};
    // The day comes from truncating toward zero and the time from the distance to that day,
    // rounded to whole seconds. So 2.5 is 1900-01-01 12:00 and -1.75 is 1899-12-29 18:00.
    const double dayPart = std::trunc(oleDate);
    double seconds = std::round(std::fabs(oleDate - dayPart) * 86400.0);
    qint64 days = static_cast<qint64>(dayPart);
    if (seconds >= 86400.0) {
        // Before day zero too the time runs forward from the day's start (-1.75 is
        // 1899-12-29 18:00): a time rounded up to midnight is the next day's.
        seconds -= 86400.0;
        ++days;
    }
    const QDate day = oleEpoch.addDays(days);
    if (day.year() > 9999)
        return {}; // the last second of 9999 rounded up
    // The rounding drops milliseconds, and the result is marked UTC.
    return QDateTime(day, QTime(0, 0).addSecs(static_cast<int>(seconds)), Qt::UTC);
}

} // namespace platform
