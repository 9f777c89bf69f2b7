/*
 * Tests for or strips only padding blanks (U+0020), scanning inward from each end; an empty text
 * counts as blank.
 */
#include "stock/database/blanks.h"

namespace stock {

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
    while (first < text.size() && text[first] == u' ')
        ++first;
    // The start is stripped here and the end is left to trimTrailingBlanks.
    return trimTrailingBlanks(text.mid(first));
}

QString trimTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace stock
