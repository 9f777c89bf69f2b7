/*
 * Converts between the program's variant values and the forms the engines store, both for binding
 * values and for reading columns back. toStored picks the stored form from the variant's own type.
 * fromStored goes by the column's kind, reading numbers through the variant rules and dates
 * through a fixed-form reader before the general one. Errors from the variant layer become
 * UnreadableValueError naming the column and the value.
 */
#include "stock/database/storedform.h"

#include "platform/locale.h"
#include "stock/database/databaseerror.h"

#include <QMetaType>
#include <optional>

namespace stock {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

platform::Variant numberOf(const QVariant& stored)
{
    // Integers and doubles become a Double variant. Text, such as the words a server writes for
    // NaN, goes to the variant's own conversion, which may raise.
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return platform::Variant(stored.toDouble());
    default: return platform::Variant(stored.toString()); // converted (or refused) by the variant rules
    }
}

// Digits of `text` from `at` as a number, or -1 when one of them is no digit.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        // For example, digitsAt("12a4", 0, 4) gives -1, while digitsAt("0712", 0, 2) gives 7.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored form 'yyyy-MM-dd HH:mm:ss' read by hand as the automation date, the one form
// every line the program writes has; anything else is left to the general date reader. The
// day count and the fraction are made as the general reader's date makes them, so both give
// the same number.
std::optional<double> storedFormDate(QStringView text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    // A year below 100 is left to the general reader, as are impossible fields such as month 13 or
    // hour 24.
    if (year < 100 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 ||
        !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    const qint64 days = QDate(year, month, day).toJulianDay() - epoch;
    // The milliseconds so far in the day over the milliseconds in a day: 6:00:00 gives 21600000 /
    // 86400000 = 0.25.
    const double fraction = ((hour * 60 + minute) * 60 + second) * 1000 / 86400000.0;
    // Before the epoch the fraction is subtracted, so the sign covers the whole value: one day
    // before at 6:00 gives -1.25, not -0.75.
    return days >= 0 ? days + fraction : days - fraction;
}

} // namespace

ColumnKind kindOfDeclaredType(const QString& declaredType)
{
    // Only the first word counts, cut before any '(': "CURRENCY REAL" and "TEXT(50)" both give
    // their kind, and an unknown word gives Unknown.
    const QString first = declaredType.trimmed().section(u' ', 0, 0).section(u'(', 0, 0).toUpper();
    if (first == QLatin1String("TEXT"))
        return ColumnKind::Text;
    if (first == QLatin1String("LONG") || first == QLatin1String("INTEGER"))
        return ColumnKind::Long;
    if (first == QLatin1String("SINGLE"))
        return ColumnKind::Single;
    if (first == QLatin1String("DOUBLE"))
        return ColumnKind::Double;
    if (first == QLatin1String("CURRENCY"))
        return ColumnKind::Currency;
    if (first == QLatin1String("DATETIME"))
        return ColumnKind::DateTime;
    return ColumnKind::Unknown;
}

QString storedDateText(const QDateTime& dt)
{
    return dt.toString(kDateFormat);
}

QVariant toStored(const platform::Variant& value)
{
    using V = platform::Variant;
    switch (value.type()) {
    case V::Empty:
    case V::Null: return QVariant(QMetaType::fromType<QString>());
    case V::Boolean: return QVariant(qlonglong(value.toBool() ? -1 : 0));
    case V::Integer:
    case V::Long: return QVariant(qlonglong(value.toInt32()));
    // Rounding through float keeps only float precision, so 0.1 is stored as 0.100000001490116...
    case V::Single: return QVariant(static_cast<double>(static_cast<float>(value.toDouble())));
    case V::Double: return QVariant(value.toDouble());
    // The currency integer is divided by 10000: 12345 is stored as 1.2345.
    case V::Currency: return QVariant(static_cast<double>(value.toCurrency()) / 10000.0);
    case V::Date: {
        try {
            return QVariant(storedDateText(value.toDateTime()));
        } catch (const platform::AutomationError&) {
            throw DatabaseError(QStringLiteral("日期超出范围：只能存 100 年到 9999 年的日期。"));
        }
    }
    case V::String: {
        // A null QString would be bound as NULL; an empty text must stay an empty text.
        const QString text = value.toText();
        return QVariant(text.isNull() ? QString(QLatin1String("")) : text);
    }
    case V::FontObject:
    case V::PictureObject:
    case V::StringArray:
    case V::DataObject:
    case V::Missing: break;
    }
    throw DatabaseError(QStringLiteral("类型不匹配：这种值不能写入数据库。"));
}

platform::Variant fromStored(ColumnKind kind, const QVariant& stored, const QString& column)
{
    using V = platform::Variant;
    if (stored.isNull())
        return V::null();
    try {
        switch (kind) {
        case ColumnKind::Text: return V(stored.toString());
        case ColumnKind::Long: return V(numberOf(stored).toInt32());
        case ColumnKind::Single: return V(static_cast<float>(numberOf(stored).toDouble()));
        case ColumnKind::Double: return V(numberOf(stored).toDouble());
        case ColumnKind::Currency: return V::currency(numberOf(stored).toCurrency());
        case ColumnKind::DateTime:
            // Only a stored text is tried by the fixed-form reader. A number or any other text
            // falls to parseDateText, and a failure there raises TypeMismatch.
            if (stored.typeId() == QMetaType::QString) {
                if (const std::optional<double> date = storedFormDate(stored.toString()))
                    return V::date(*date);
            }
            if (auto dt = platform::parseDateText(stored.toString()))
                return V::fromDateTime(*dt);
            throw platform::AutomationError(platform::ErrorKind::TypeMismatch);
        case ColumnKind::Unknown:
            switch (stored.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int: {
                const qlonglong n = stored.toLongLong();
                // An integer beyond 32 bits, such as 3000000000, becomes a Double variant instead
                // of being cut.
                if (n >= INT32_MIN && n <= INT32_MAX)
                    return V(static_cast<std::int32_t>(n));
                return V(static_cast<double>(n));
            }
            case QMetaType::Double: return V(stored.toDouble());
            default: return V(stored.toString());
            }
        }
    } catch (const platform::AutomationError& e) {
        throw UnreadableValueError(QStringLiteral("列 %1 的值“%2”无法读取：%3")
                                       .arg(column, stored.toString(), platform::AutomationError::describe(e.kind())));
    }
    return V::null();
}

} // namespace stock
