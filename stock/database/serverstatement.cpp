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
    out.reserve(sql.size() + 16);
    QChar quote;
    int parameter = 0;
    bool patternNext = false; // the last word was `like`: its pattern comes next
    // After a `like` pattern: the C collation, whose `ilike` folds the case of A to Z alone as
    // a file's `like` does, whatever the server's language; and unless an escape character is
    // named, none, as on a file.
    const auto endPattern = [&](qsizetype next) {
        if (!patternNext)
            return;
        patternNext = false;
        out.append(QLatin1String(" collate \"C\""));
        while (next < sql.size() && sql[next].isSpace())
            ++next;
        if (QStringView(sql).mid(next, 6).compare(u"escape", Qt::CaseInsensitive) != 0)
            out.append(QLatin1String(" escape ''"));
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote && i + 1 < sql.size() && sql[i + 1] == quote) {
                out.append(sql[++i]);
            } else if (c == quote) {
                quote = QChar();
                endPattern(i + 1);
            }
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
        } else if (c == u'?') {
            out.append(u'$' + QString::number(++parameter));
            endPattern(i + 1);
        } else if (isWordCharacter(c)) {
            qsizetype end = i;
            while (end < sql.size() && isWordCharacter(sql[end]))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            patternNext = word.compare(u"like", Qt::CaseInsensitive) == 0;
            out.append(patternNext ? QStringView(u"ilike") : word);
            i = end - 1;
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
