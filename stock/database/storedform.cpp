#include "stock/database/storedform.h"

#include "platform/locale.h"
#include "stock/database/databaseerror.h"

#include <QMetaType>

namespace stock {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

platform::Variant numberOf(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return platform::Variant(stored.toDouble());
    case QMetaType::Double: return platform::Variant(stored.toDouble());
    default: return platform::Variant(stored.toString()); // converted (or refused) by the variant rules
    }
}

} // namespace

ColumnKind kindOfDeclaredType(const QString& declaredType)
{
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
    case V::Single: return QVariant(static_cast<double>(static_cast<float>(value.toDouble())));
    case V::Double: return QVariant(value.toDouble());
    case V::Currency: return QVariant(static_cast<double>(value.toCurrency()) / 10000.0);
    case V::Date:
        try {
            return QVariant(storedDateText(value.toDateTime()));
        } catch (const platform::AutomationError&) {
            throw DatabaseError(QStringLiteral("日期超出范围：只能存 100 年到 9999 年的日期。"));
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
            if (auto dt = platform::parseDateText(stored.toString()))
                return V::fromDateTime(*dt);
            throw platform::AutomationError(platform::ErrorKind::TypeMismatch);
        case ColumnKind::Unknown:
            switch (stored.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int: {
                const qlonglong n = stored.toLongLong();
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
