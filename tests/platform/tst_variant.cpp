/*
 * Checks platform::Variant and its helper functions against automation conversion rules. Integer
 * conversions round halves to even and raise AutomationError with ErrorKind::Overflow outside the
 * target range. Null raises InvalidUseOfNull, and text that is not a number raises TypeMismatch.
 * Numbers print in a general format of at most 15 significant digits. Currency values are integers
 * counting ten-thousandths, converted without going through double. Dates are OLE serial day
 * numbers counted from 1899-12-30, valid from the year 100 to 9999 and unaffected by the time
 * zone.
 */
#include "platform/variant.h"

#include <QScopeGuard>
#include <QTest>
#include <cmath>

using platform::AutomationError;
using platform::ErrorKind;
using platform::Variant;

class TestVariant : public QObject {
    Q_OBJECT
private slots:
    void roundsTiesToEven_data();
    void roundsTiesToEven();
    void overflowsOutsideRange();
    void leadingNumber_data();
    void leadingNumber();
    void generalText_data();
    void generalText();
    void toTextOfEachType();
    void nullRaisesInvalidUse();
    void numericAndDateTests_data();
    void numericAndDateTests();
    void currencyConversionIsExact();
    void oleDatesRoundTrip();
    void datesOutsideTheAutomationRange_data();
    void datesOutsideTheAutomationRange();
    void datesIgnoreTheTimeZone_data();
    void datesIgnoreTheTimeZone();
};

void TestVariant::roundsTiesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Halves go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; other values
    // go to the nearest integer.
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-1.4") << -1.4 << -1;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("32767.4") << 32767.4 << 32767;
    // -32768.5 rounds to the even -32768, which still fits in int16, while 32767.5 would round to
    // 32768 and overflow.
    QTest::newRow("-32768.5") << -32768.5 << -32768;
}

void TestVariant::roundsTiesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(platform::roundToInt16(value), expected);
    QCOMPARE(platform::roundToInt32(value), expected);
    // Variant's own toInt16 must round the same way as the free functions.
    QCOMPARE(Variant(value).toInt16(), expected);
}

void TestVariant::overflowsOutsideRange()
{
    // Each value either rounds outside int16 or, like NaN, has no integer at all, and each must
    // raise Overflow.
    for (double v : {32767.5, -32769.0, 1e10, std::nan("")}) {
        try {
            platform::roundToInt16(v);
            QFAIL("no overflow raised");
        } catch (const AutomationError& e) {
            QCOMPARE(e.kind(), ErrorKind::Overflow);
        }
    }
    // At the int32 edge, 2147483647.5 rounds up past the maximum and overflows, while
    // -2147483648.4 rounds to the minimum itself.
    QVERIFY_THROWS_EXCEPTION(AutomationError, platform::roundToInt32(2147483647.5));
    QCOMPARE(platform::roundToInt32(-2147483648.4), std::numeric_limits<std::int32_t>::min());
}

void TestVariant::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // leadingNumber reads the longest numeric prefix and yields 0 where there is none, never an
    // error.
    QTest::newRow("unit after number") << "12kg" << 12.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("blanks and sign") << "  -3.5x" << -3.5;
    // Blanks between the digits are skipped, so " 1 2 3" reads as 123.
    QTest::newRow("blanks inside") << " 1 2 3" << 123.0;
    QTest::newRow("exponent") << "1.5e3kg" << 1500.0;
    // An exponent letter with no digits after it ends the number, so "7e" reads as 7.
    QTest::newRow("lone exponent letter") << "7e" << 7.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("sign alone") << "-" << 0.0;
    // Only ASCII digits count, so a full-width digit at the front gives 0.
    QTest::newRow("full-width digit is not a digit") << QString::fromUtf8("１2") << 0.0;
    QTest::newRow("chinese after") << QString::fromUtf8("3个") << 3.0;
}

void TestVariant::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(platform::leadingNumber(text), expected);
}

void TestVariant::generalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("7.5") << 7.5 << "7.5";
    QTest::newRow("10") << 10.0 << "10";
    // Printing stops at 15 significant digits, so 1/3 shows fifteen 3s.
    QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("big") << 1e20 << "1E+20";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    // 1e15 needs 16 digits and so switches to E notation, with a sign and at least two exponent
    // digits.
    QTest::newRow("16 digits") << 1e15 << "1E+15";
    QTest::newRow("small") << 0.0001 << "0.0001";
    // 0.0001 still prints in full, but 0.00001 switches to exponent form.
    QTest::newRow("smaller") << 0.00001 << "1E-05";
    // Negative zero prints without a sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -2.25 << "-2.25";
}

void TestVariant::generalText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(platform::generalText(value), expected);
    QCOMPARE(Variant(value).toText(), expected);
}

void TestVariant::toTextOfEachType()
{
    // An empty Variant gives empty text, while Null raises an error.
    QCOMPARE(Variant().toText(), QString());
    QCOMPARE(Variant(true).toText(), QStringLiteral("True"));
    QCOMPARE(Variant(std::int16_t(-7)).toText(), QStringLiteral("-7"));
    QCOMPARE(Variant(std::int32_t(123456)).toText(), QStringLiteral("123456"));
    // A float prints as 0.1, not as the longer digits of its widening to double.
    QCOMPARE(Variant(0.1f).toText(), QStringLiteral("0.1"));
    QCOMPARE(Variant(1e7f).toText(), QStringLiteral("1E+07"));
    // Currency counts ten-thousandths: 125000 is 12.5 and -1 is -0.0001.
    QCOMPARE(Variant::currency(125000).toText(), QStringLiteral("12.5"));
    QCOMPARE(Variant::currency(-1).toText(), QStringLiteral("-0.0001"));
    // Dates print as y/M/d, with an H:mm:ss time added only when the time is not midnight.
    QCOMPARE(Variant::fromDateTime(QDateTime(QDate(2026, 1, 5), QTime(0, 0))).toText(), QStringLiteral("2026/1/5"));
    QCOMPARE(Variant::fromDateTime(QDateTime(QDate(2026, 12, 31), QTime(9, 5, 7))).toText(),
             QStringLiteral("2026/12/31 9:05:07"));
    QCOMPARE(Variant(QStringLiteral("库存")).toText(), QStringLiteral("库存"));
}

void TestVariant::nullRaisesInvalidUse()
{
    const Variant null = Variant::null();
    // The unary + turns each captureless lambda into a plain function pointer, so the initializer
    // list has a single element type.
    for (auto convert : {+[](const Variant& v) { v.toText(); }, +[](const Variant& v) { v.toDouble(); },
                         +[](const Variant& v) { v.toInt32(); }}) {
        try {
            convert(null);
            QFAIL("Null converted without error");
        } catch (const AutomationError& e) {
            QCOMPARE(e.kind(), ErrorKind::InvalidUseOfNull);
        }
    }
    // Non-numeric text gives TypeMismatch here, whereas leadingNumber would quietly give 0.
    try {
        Variant(QStringLiteral("abc")).toDouble();
        QFAIL("text converted to a number");
    } catch (const AutomationError& e) {
        QCOMPARE(e.kind(), ErrorKind::TypeMismatch);
    }
}

void TestVariant::numericAndDateTests_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("date");
    // Empty counts as numeric, but Null does not.
    QTest::newRow("empty") << Variant() << true << false;
    QTest::newRow("null") << Variant::null() << false << false;
    // Text is numeric only when all of it, blanks aside, is a number, so a unit suffix makes it
    // non-numeric.
    QTest::newRow("number text") << Variant(" 12.5 ") << true << false;
    QTest::newRow("number with unit") << Variant("12kg") << false << false;
    QTest::newRow("exponent text") << Variant("1e3") << true << false;
    QTest::newRow("slash date") << Variant("2026/2/28") << false << true;
    QTest::newRow("dash date with time") << Variant("2026-2-28 13:05") << false << true;
    // A date text naming a day that does not exist is neither numeric nor a date.
    QTest::newRow("no such day") << Variant("2026/2/30") << false << false;
    QTest::newRow("date value") << Variant::date(45000.5) << false << true;
    QTest::newRow("long") << Variant(std::int32_t(3)) << true << false;
}

void TestVariant::numericAndDateTests()
{
    QFETCH(Variant, value);
    QFETCH(bool, numeric);
    QFETCH(bool, date);
    QCOMPARE(value.isNumeric(), numeric);
    QCOMPARE(value.isDate(), date);
}

void TestVariant::currencyConversionIsExact()
{
    // 922337203685477.5807 is the largest currency; conversions must not go through double.
    const Variant big = Variant::currency(std::numeric_limits<std::int64_t>::max());
    QCOMPARE(big.toCurrency(), std::numeric_limits<std::int64_t>::max());
    // The value is far beyond the int32 range, so toInt32 raises.
    QVERIFY_THROWS_EXCEPTION(AutomationError, big.toInt32());
    QCOMPARE(Variant::currency(25000).toInt32(), 2); // 2.5 -> 2
    QCOMPARE(Variant::currency(35000).toInt32(), 4); // 3.5 -> 4
    QCOMPARE(Variant::currency(-25000).toInt32(), -2);
    // Converting a double to currency scales it by 10000, so 1.25 gives 12500.
    QCOMPARE(Variant(1.25).toCurrency(), 12500);
}

void TestVariant::oleDatesRoundTrip()
{
    const QDateTime midnight(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    QCOMPARE(platform::fromOleDate(platform::toOleDate(midnight)), midnight);
    const QDateTime late(QDate(1899, 12, 29), QTime(18, 0), Qt::UTC);
    // Before day zero the integer part counts days back while the fraction still runs forward:
    // -1.75 is one day before 1899-12-30, plus 0.75 of a day, giving 18:00.
    QCOMPARE(platform::toOleDate(late), -1.75);
    QCOMPARE(platform::fromOleDate(-1.75), late);
    // 1900-01-01 is two days after day zero, and noon adds 0.5, giving 2.5.
    QCOMPARE(platform::toOleDate(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    QCOMPARE(Variant("2026/3/1").toDateTime(), midnight);
    // The ends of the range: the first day of the year 100, the last second of 9999.
    QCOMPARE(platform::fromOleDate(-657434.5), QDateTime(QDate(100, 1, 1), QTime(12, 0), Qt::UTC));
    QCOMPARE(platform::fromOleDate(2958465 + 86399.0 / 86400),
             QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    // Before day zero too the time of day runs forward from the day's start, so a time
    // rounded up to midnight is the next day's (found by fuzzing: it was the day before,
    // and at the first day of the year 100 a day of the year 99).
    QCOMPARE(platform::fromOleDate(-1.9999999), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    // The same holds at the low end of the range: -657434.999999 rounds up to a whole day and
    // lands on 100-01-02.
    QCOMPARE(platform::fromOleDate(-657434.999999), QDateTime(QDate(100, 1, 2), QTime(0, 0), Qt::UTC));
}

void TestVariant::datesOutsideTheAutomationRange_data()
{
    QTest::addColumn<double>("number");
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("-1e300") << -1e300;
    QTest::newRow("NaN") << std::nan("");
    QTest::newRow("infinity") << HUGE_VAL;
    // The first serial past 9999-12-31.
    QTest::newRow("the day after 9999") << 2958466.0;
    // Rounding to the second carries this to the next day, outside the range.
    QTest::newRow("a second short of it, rounded up") << 2958465.9999999;
    // One day before the serial of 100-01-01.
    QTest::newRow("the day before the year 100") << -657435.0;
}

// No day at all rather than an integer conversion out of range: the number converts to no
// date (Overflow), and a date value holding it shows as an empty text.
void TestVariant::datesOutsideTheAutomationRange()
{
    QFETCH(double, number);
    QVERIFY(!platform::fromOleDate(number).isValid());
    try {
        // Converting a Double value to a date checks the range and raises Overflow.
        Variant(number).toOleDate();
        QFAIL("the number converted to a date");
    } catch (const AutomationError& e) {
        QCOMPARE(e.kind(), ErrorKind::Overflow);
    }
    QVERIFY_THROWS_EXCEPTION(AutomationError, Variant::date(number).toDateTime());
    QCOMPARE(Variant::date(number).toText(), QString());
}

void TestVariant::datesIgnoreTheTimeZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<double>("serial");
    // Days whose midnight a daylight-saving change skips in their zone.
    QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo") << "2018/11/4" << QDate(2018, 11, 4) << 43408.0;
    QTest::newRow("Santiago") << QByteArray("America/Santiago") << "2018-8-12" << QDate(2018, 8, 12) << 43324.0;
    QTest::newRow("Shanghai, 1940") << QByteArray("Asia/Shanghai") << "1940/6/1" << QDate(1940, 6, 1) << 14763.0;
    QTest::newRow("UTC") << QByteArray("UTC") << "2018/11/4" << QDate(2018, 11, 4) << 43408.0;
}

void TestVariant::datesIgnoreTheTimeZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QDate, day);
    QFETCH(double, serial);
    // The scope guard restores TZ even when a failed check returns early, so later rows run under
    // the earlier zone.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    // A TZ that was unset before comes back unset, not set to an empty value.
    const auto restore = qScopeGuard([&before] { before.isNull() ? qunsetenv("TZ") : qputenv("TZ", before); });
    const Variant typed(text);
    QVERIFY(typed.isDate());
    // The serial counts days from 1899-12-30 and is the same in every zone, as the UTC row shows
    // for the same day as Sao Paulo.
    QCOMPARE(typed.toOleDate(), serial);
    // A valid date at midnight: written out in any form, it is that day.
    const QDateTime read = typed.toDateTime();
    QVERIFY(read.isValid());
    QCOMPARE(read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    QCOMPARE(Variant::date(serial).toText(), day.toString(QStringLiteral("yyyy/M/d")));
    // Half a day past the serial must read as noon, with no shift for the zone's offset.
    QCOMPARE(platform::fromOleDate(serial + 0.5).time(), QTime(12, 0));
}

QTEST_GUILESS_MAIN(TestVariant)
#include "tst_variant.moc"
