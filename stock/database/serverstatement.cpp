#include "stock/database/serverstatement.h"

#include "stock/database/databaseerror.h"
#include "stock/database/serverconnection.h"

#include <charconv>
#include <libpq-fe.h>

namespace stock::detail {

namespace {

// The server's type numbers of the result columns the program reads (its catalogue's fixed
// numbers for built-in types).
enum TypeNumber : Oid {
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    Float4 = 700,
    Float8 = 701,
    Timestamp = 1114,
    Numeric = 1700,
};

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

ServerText serverStatementText(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    QChar quote;
    int parameter = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out.append(c);
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
        } else if (c == u'?') {
            out.append(u'$' + QString::number(++parameter));
        } else if ((c == u'l' || c == u'L') && QStringView(sql).mid(i, 4).compare(u"like", Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !isWordCharacter(sql[i - 1])) && (i + 4 >= sql.size() || !isWordCharacter(sql[i + 4]))) {
            out.append(QLatin1String("ilike"));
            i += 3;
        } else {
            out.append(c);
        }
    }
    return {out, parameter};
}

ServerStatement::ServerStatement(ServerConnection& connection, QString sql, int parameters)
    : connection_(connection), sql_(std::move(sql)), parameters_(parameters), values_(parameters)
{
}

void ServerStatement::bind(int index, const QVariant& value)
{
    if (index < 0 || index >= parameters_)
        throw DatabaseError(QStringLiteral("没有第 %1 个参数。").arg(index + 1));
    if (value.isNull()) {
        values_[index] = std::nullopt;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: values_[index] = QByteArray::number(value.toLongLong()); break;
    case QMetaType::Double:
        values_[index] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    default: {
        const QString text = value.toString();
        // The server keeps no NUL in a text, and the client library would cut the text there.
        if (text.contains(QChar(0)))
            throw DatabaseError(QStringLiteral("文本中有空字符（U+0000），数据库服务器不能存放。"));
        values_[index] = text.toUtf8();
    }
    }
}

bool ServerStatement::step()
{
    if (!result_) {
        result_ = connection_.execute(sql_, values_);
        row_ = 0;
    } else {
        ++row_;
    }
    return row_ < PQntuples(result_.get());
}

int ServerStatement::columnCount() const
{
    return result_ ? PQnfields(result_.get()) : 0;
}

QString ServerStatement::columnName(int column) const
{
    return QString::fromUtf8(PQfname(result_.get(), column));
}

ColumnKind ServerStatement::columnKind(int column) const
{
    switch (PQftype(result_.get(), column)) {
    case Int2:
    case Int4: return ColumnKind::Long;
    case Float4: return ColumnKind::Single;
    case Float8: return ColumnKind::Double;
    case Numeric: return ColumnKind::Currency;
    case Timestamp: return ColumnKind::DateTime;
    case Int8: return ColumnKind::Unknown; // a count: a whole number, read by its size
    default: return ColumnKind::Text;
    }
}

QVariant ServerStatement::value(int column) const
{
    if (PQgetisnull(result_.get(), row_, column))
        return {};
    const char* text = PQgetvalue(result_.get(), row_, column);
    const int length = PQgetlength(result_.get(), row_, column);
    switch (PQftype(result_.get(), column)) {
    case Int2:
    case Int4:
    case Int8: {
        qlonglong number = 0;
        std::from_chars(text, text + length, number);
        return QVariant(number);
    }
    case Float4:
    case Float8:
    case Numeric: {
        double number = 0;
        // The server writes NaN and Infinity in words of its own.
        if (std::from_chars(text, text + length, number).ec != std::errc())
            return QVariant(QString::fromUtf8(text, length));
        return QVariant(number);
    }
    default: return QVariant(QString::fromUtf8(text, length));
    }
}

} // namespace stock::detail
