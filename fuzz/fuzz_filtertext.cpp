// The filter builder's value checks and the translation of a view's filter text. The
// translation takes every date the builder's check lets through, leaves quoted text values
// as the builder writes them untouched, and refuses anything else only with its message.
#include "fuzzinput.h"

#include "platform/locale.h"
#include "stock/database/databaseerror.h"
#include "stock/database/filtertext.h"
#include "stock/database/storedform.h"
#include "stock/views/filterbuilder.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput(data, size).rest();

    if (stock::IsAllDigits(text)) {
        for (const QChar c : text)
            FUZZ_ASSERT(c >= u'0' && c <= u'9');
    }

    if (stock::IsSlashDate(text)) {
        const auto date = platform::parseDateText(text);
        FUZZ_ASSERT(date && date->time() == QTime(0, 0));
        try {
            const QString translated = stock::translateDateLiterals(QStringLiteral("日期>#") + text + u'#');
            FUZZ_ASSERT(translated == QStringLiteral("日期>'") + stock::storedDateText(*date) + u'\'');
        } catch (const stock::DatabaseError&) {
            FUZZ_ASSERT(!"a date the builder accepts is refused by the translation");
        }
    }

    const QString literal = QStringLiteral("名称='") + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
    try {
        FUZZ_ASSERT(stock::translateDateLiterals(literal) == literal);
    } catch (const stock::DatabaseError&) {
        FUZZ_ASSERT(!"a quoted text value is refused by the translation");
    }

    try {
        stock::translateDateLiterals(text);
    } catch (const stock::DatabaseError&) {
    }
    return 0;
}
