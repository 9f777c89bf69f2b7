// The date readers: the date field's reader (any date or time text) and the program's reader
// of date texts. Whatever they accept is a real date of the years 100 to 9999 written in
// ASCII digits, reads back the same when written out, and both readers agree on it.
#include "fuzzinput.h"

#include "platform/datetimepattern.h"
#include "platform/locale.h"

#include <QDateTime>

using platform::CivilDateTime;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput(data, size).rest();

    const std::optional<CivilDateTime> civil = platform::readDateTime(text);
    if (civil) {
        FUZZ_ASSERT(civil->date.isValid() && civil->time.isValid());
        FUZZ_ASSERT(civil->date.year() >= 100 && civil->date.year() <= 9999);
        for (const QChar c : text)
            FUZZ_ASSERT(!c.isDigit() || (c >= u'0' && c <= u'9'));
        FUZZ_ASSERT(platform::readDateTime(platform::formatDateTime(*civil, QStringLiteral("yyyy/MM/dd HH:mm:ss"))) ==
                    civil);
        FUZZ_ASSERT(platform::readDateTime(platform::formatDateTimeText(text, QStringLiteral("yyyy-M-d H:m:s"))) ==
                    civil);
    }

    const std::optional<QDateTime> dated = platform::parseDateText(text);
    if (dated) {
        FUZZ_ASSERT(civil && dated->date() == civil->date && dated->time() == civil->time);
        const QString written = platform::formatDateText(*dated);
        // A time of day on day zero is written as the time alone, which is no date text.
        const auto reread = written.contains(u'/') ? platform::parseDateText(written) : std::nullopt;
        if (reread)
            FUZZ_ASSERT(*reread == *dated);
        else
            FUZZ_ASSERT(civil->date == platform::dayZero() && platform::readDateTime(written) == civil);
    }
    return 0;
}
