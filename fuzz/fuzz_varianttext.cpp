// The variant's conversions of text: to a number (IsNumeric, CDbl and the integer, currency
// and Boolean conversions on it, the leading number) and to a date (IsDate, CDate). Each
// gives a value or its automation error, never undefined behaviour; what IsNumeric and
// IsDate accept converts, and a converted date lies in the years 100 to 9999.
#include "fuzzinput.h"

#include "platform/automationerror.h"
#include "platform/datetimepattern.h"
#include "platform/locale.h"
#include "platform/variant.h"

#include <QDateTime>
#include <cmath>

using platform::AutomationError;
using platform::Variant;

namespace {

template <typename Conversion>
void tryConversion(Conversion&& conversion)
{
    try {
        conversion();
    } catch (const AutomationError&) {
    }
}

void checkDate(double oleDate)
{
    const QDateTime day = platform::fromOleDate(oleDate);
    if (!day.isValid())
        return;
    FUZZ_ASSERT(day.date().year() >= 100 && day.date().year() <= 9999);
    // The day is the whole part and the time of day the fraction, forward from the day's
    // start also before day zero; the date is that moment to the nearest second.
    const double whole = std::trunc(oleDate);
    const double moment = whole * 86400.0 + std::fabs(oleDate - whole) * 86400.0;
    const double shown = double(QDateTime(platform::fromOleDate(0).date(), QTime(0, 0), Qt::UTC).secsTo(day));
    FUZZ_ASSERT(std::fabs(shown - moment) <= 0.501);
    const QString written = Variant::date(oleDate).toText();
    const auto reread = platform::readDateTime(written);
    FUZZ_ASSERT(reread && reread->date == day.date() && reread->time == day.time());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput(data, size).rest();
    const Variant value(text);

    const std::optional<double> number = platform::parseNumber(text);
    FUZZ_ASSERT(value.isNumeric() == number.has_value());
    if (number) {
        FUZZ_ASSERT(std::isfinite(*number));
        FUZZ_ASSERT(value.toDouble() == *number);
        checkDate(*number);
    }
    FUZZ_ASSERT(std::isfinite(platform::leadingNumber(text)));
    tryConversion([&] { value.toDouble(); });
    tryConversion([&] { value.toInt16(); });
    tryConversion([&] { value.toInt32(); });
    tryConversion([&] { value.toCurrency(); });
    tryConversion([&] { value.toBool(); });
    tryConversion([&] { value.toDateTime(); });
    tryConversion([&] { checkDate(value.toOleDate()); });

    if (value.isDate()) {
        const QDateTime date = value.toDateTime();
        const auto read = platform::parseDateText(text);
        FUZZ_ASSERT(read && read->date() == date.date() && read->time() == date.time());
    }
    return 0;
}
