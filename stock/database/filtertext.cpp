#include "stock/database/filtertext.h"

#include "platform/locale.h"
#include "stock/database/databaseerror.h"
#include "stock/database/storedform.h"

namespace stock {

QString translateDateLiterals(const QString& filter)
{
    QString out;
    out.reserve(filter.size() + 16);
    QChar quote; // the delimiter of the string literal we are in, or null outside one
    for (qsizetype i = 0; i < filter.size(); ++i) {
        const QChar c = filter[i];
        if (!quote.isNull()) {
            // A doubled delimiter inside a literal closes and reopens it: same result.
            if (c == quote)
                quote = QChar();
            out.append(c);
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
        } else if (c == u'#') {
            const qsizetype close = filter.indexOf(u'#', i + 1);
            const QString body = close < 0 ? filter.mid(i + 1) : filter.mid(i + 1, close - i - 1);
            const auto date = close < 0 ? std::nullopt : platform::parseDateText(body);
            if (!date)
                throw DatabaseError(
                    QStringLiteral("筛选条件中的日期无效：%1").arg(filter.mid(i, close < 0 ? -1 : close - i + 1)));
            out.append(u'\'' + storedDateText(*date) + u'\'');
            i = close;
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace stock

namespace stock {

QString translateFilterForServer(const QString& filter)
{
    const QString dated = translateDateLiterals(filter);
    QString out;
    out.reserve(dated.size() + 16);
    bool afterLike = false; // the last word outside a literal was `like`
    QChar quote;
    for (qsizetype i = 0; i < dated.size(); ++i) {
        const QChar c = dated[i];
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote && !(i + 1 < dated.size() && dated[i + 1] == quote)) {
                quote = QChar();
                if (afterLike && c == u'\'')
                    out.append(QLatin1String(" escape ''"));
                afterLike = false;
            } else if (c == quote) {
                out.append(dated[++i]);
            }
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
        } else if (c.isLetterOrNumber() || c == u'_') {
            qsizetype end = i;
            while (end < dated.size() && (dated[end].isLetterOrNumber() || dated[end] == u'_'))
                ++end;
            const QStringView word = QStringView(dated).mid(i, end - i);
            afterLike = word.compare(u"like", Qt::CaseInsensitive) == 0;
            out.append(word);
            i = end - 1;
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace stock
