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
