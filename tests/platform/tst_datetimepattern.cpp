/*
 * Checks the platform date-time text functions through Qt Test data-driven slots. readDateTime
 * parses a text into an optional CivilDateTime, formatDateTime writes one out by a pattern, and
 * formatDateTimeText chains the two. Each *_data slot fills a table whose rows the matching slot
 * fetches by column name, so names and types must stay in step within each pair. Rows on
 * 2018-11-04 pin down that a calendar day and time come through intact even where local time skips
 * them.
 */
#include "platform/datetimepattern.h"

#include <QDateTime>
#include <QTest>

using platform::CivilDateTime;

// Registered twice: under UTC and under America/Sao_Paulo, where the midnight of
// 2018-11-04 does not exist in local time. Both runs expect the same texts.
class TestDateTimePattern : public QObject {
    Q_OBJECT
private slots:
    void timeZoneIsInEffect();
    void reads_data();
    void reads();
    void formats_data();
    void formats();
    void formattingStep_data();
    void formattingStep();
};

void TestDateTimePattern::timeZoneIsInEffect()
{
    // Guards the second registration: without the zone in effect it would test nothing.
    if (qgetenv("TZ") != "America/Sao_Paulo")
        QSKIP("runs under UTC");
    const QDateTime localMidnight(QDate(2018, 11, 4), QTime(0, 0));
    // In that zone local midnight of 2018-11-04 does not exist, so QDateTime either moves the time
    // off midnight or marks the value invalid, and either outcome shows the zone took effect.
    QVERIFY(localMidnight.time() != QTime(0, 0) || !localMidnight.isValid());
}

void TestDateTimePattern::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: not a date
    QTest::addColumn<QTime>("time");

    // A date given without a time reads as midnight, so most accepting rows expect this time.
    const QTime midnight(0, 0);
    QTest::newRow("slashes") << "2007/12/5" << QDate(2007, 12, 5) << midnight;
    QTest::newRow("dashes, padded") << "2007-02-05" << QDate(2007, 2, 5) << midnight;
    QTest::newRow("with H:mm") << "2007/12/5 8:07" << QDate(2007, 12, 5) << QTime(8, 7);
    QTest::newRow("with HH:mm:ss") << "2007-12-05 14:30:59" << QDate(2007, 12, 5) << QTime(14, 30, 59);
    QTest::newRow("blanks around") << "  2008/2/29 \t" << QDate(2008, 2, 29) << midnight;
    QTest::newRow("skipped local midnight") << "2018/11/4" << QDate(2018, 11, 4) << midnight;
    QTest::newRow("skipped local hour") << "2018-11-04 00:30:00" << QDate(2018, 11, 4) << QTime(0, 30);
    // A time with no date lands on 1899-12-30, the day the rows call day zero.
    QTest::newRow("time alone is day zero") << "14:30:00" << QDate(1899, 12, 30) << QTime(14, 30);
    QTest::newRow("H:mm alone") << "9:05" << QDate(1899, 12, 30) << QTime(9, 5);
    // One- or two-digit years pivot: 0 to 29 become 2000 to 2029 and 30 to 99 become 1930 to 1999,
    // as these four rows pin at both edges.
    QTest::newRow("year 0") << "0/1/2" << QDate(2000, 1, 2) << midnight;
    QTest::newRow("year 29") << "29-1-2" << QDate(2029, 1, 2) << midnight;
    QTest::newRow("year 30") << "30-1-2" << QDate(1930, 1, 2) << midnight;
    QTest::newRow("year 99") << "99/12/31" << QDate(1999, 12, 31) << midnight;
    // Only a four-digit year is taken as written, and only from 100 up: 0100 is accepted while
    // 0099 below is rejected.
    QTest::newRow("four-digit year 100") << "0100/1/1" << QDate(100, 1, 1) << midnight;

    // From here on every row expects no value; reads() turns the invalid QDate into that
    // expectation and never looks at the time column.
    QTest::newRow("three-digit year") << "999/1/1" << QDate() << QTime();
    QTest::newRow("four-digit year below 100") << "0099/1/1" << QDate() << QTime();
    QTest::newRow("30 February") << "2007/2/30" << QDate() << QTime();
    QTest::newRow("29 February of a common year") << "2007-2-29" << QDate() << QTime();
    QTest::newRow("month 13") << "2007/13/1" << QDate() << QTime();
    QTest::newRow("day 0") << "2007/1/0" << QDate() << QTime();
    // All date parts must use the same separator.
    QTest::newRow("mixed separators") << "2007/1-5" << QDate() << QTime();
    QTest::newRow("hour 24") << "2007/1/5 24:00" << QDate() << QTime();
    QTest::newRow("minute 60 alone") << "10:60" << QDate() << QTime();
    QTest::newRow("fractional year") << "2007.5-12-5" << QDate() << QTime();
    // Digits without separators are not read as a compact date.
    QTest::newRow("time without date separators") << "20071205" << QDate() << QTime();
    QTest::newRow("empty") << "" << QDate() << QTime();
    QTest::newRow("words") << "today" << QDate() << QTime();
}

void TestDateTimePattern::reads()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    const auto value = platform::readDateTime(text);
    // Ties the presence of a result to the validity of the expected date, so one table covers both
    // accepted and rejected texts.
    QCOMPARE(value.has_value(), date.isValid());
    // Compared only when present, since dereferencing an empty optional is undefined behaviour.
    if (value)
        QCOMPARE(*value, (CivilDateTime{date, time}));
}

void TestDateTimePattern::formats_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    const QDate dec5(2007, 12, 5);
    const QDate feb3(2009, 2, 3);
    // clang-format off
    QTest::newRow("full") << dec5 << QTime(14, 30) << "yyyy-MM-dd HH:mm:ss" << "2007-12-05 14:30:00";
    QTest::newRow("date only") << dec5 << QTime(14, 30) << "yyyy-MM-dd" << "2007-12-05";
    QTest::newRow("time only") << dec5 << QTime(4, 3, 2) << "HH:mm:ss" << "04:03:02";
    // Single-letter fields print without padding, so 4:03:02 on 2009-02-03 gives 2009/2/3 4:3:2.
    QTest::newRow("unpadded") << feb3 << QTime(4, 3, 2) << "yyyy/M/d H:m:s" << "2009/2/3 4:3:2";
    // yy keeps the last two digits of the year: 2031 prints as 31.
    QTest::newRow("two-digit year") << QDate(2031, 7, 9) << QTime(0, 0) << "yy.MM.dd" << "31.07.09";
    // Characters that are not pattern letters are copied through unchanged.
    QTest::newRow("literal text") << feb3 << QTime(0, 0) << "yyyy年M月d日" << "2009年2月3日";
    // yyyy pads to four digits, so the year 100 prints as 0100.
    QTest::newRow("year below 1000 padded") << QDate(100, 1, 1) << QTime(0, 0) << "yyyy" << "0100";
    QTest::newRow("skipped local midnight") << QDate(2018, 11, 4) << QTime(0, 0) << "yyyy-MM-dd HH:mm:ss"
                                            << "2018-11-04 00:00:00";
    // An empty pattern yields empty text, not some default format.
    QTest::newRow("empty pattern") << dec5 << QTime(0, 0) << "" << "";
    // clang-format on
}

void TestDateTimePattern::formats()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(platform::formatDateTime(CivilDateTime{date, time}, pattern), text);
}

void TestDateTimePattern::formattingStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("result");

    // clang-format off
    QTest::newRow("date re-written") << "2008/2/29" << "yyyy-MM-dd HH:mm:ss" << "2008-02-29 00:00:00";
    QTest::newRow("time dropped") << "2007-12-05 14:30:00" << "yyyy-MM-dd" << "2007-12-05";
    // A bare time reads onto 1899-12-30, which a full pattern then shows.
    QTest::newRow("time alone on day zero") << "14:30" << "yyyy-MM-dd HH:mm:ss" << "1899-12-30 14:30:00";
    // Reading and rewriting the skipped local midnight keeps 0:00:00 on the same day.
    QTest::newRow("DST day round trip") << "2018-11-04 00:00:00" << "yyyy/M/d H:mm:ss" << "2018/11/4 0:00:00";
    // Text that readDateTime rejects, such as a 30 February, comes back unchanged rather than
    // emptied.
    QTest::newRow("not a date stays") << "2007/2/30" << "yyyy-MM-dd" << "2007/2/30";
    QTest::newRow("words stay") << "明天" << "yyyy-MM-dd" << "明天";
    // clang-format on
}

void TestDateTimePattern::formattingStep()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, result);
    QCOMPARE(platform::formatDateTimeText(text, pattern), result);
}

QTEST_GUILESS_MAIN(TestDateTimePattern)
#include "tst_datetimepattern.moc"
