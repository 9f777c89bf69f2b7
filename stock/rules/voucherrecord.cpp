#include "stock/rules/voucherrecord.h"

namespace stock {

Voucher VoucherRecord;
bool InboundSaved = false;
bool OutboundSaved = false;

QString fixedWidth(const QString& text, int width)
{
    QString fixed = text.left(width);
    if (fixed.size() == width && fixed.back().isHighSurrogate())
        fixed.chop(1);
    return fixed.leftJustified(width, u' ');
}

bool isBlank(const QString& text)
{
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace stock
