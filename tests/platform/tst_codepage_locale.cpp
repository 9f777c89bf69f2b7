/*
 * Tests the platform's text, date and font helpers. toAnsi and fromAnsi convert between QString
 * and an ANSI code page that uses two bytes per Chinese character. parseDateText reads dates
 * written with slashes or dashes plus an optional time, and formatShortDate and formatDateText
 * write them back. installChineseLocale makes the family name the last test uses resolve to an
 * installed CJK face.
 */
#include "platform/codepage.h"
#include "platform/locale.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

class TestCodepageLocale : public QObject {
    Q_OBJECT
private slots:
    void ansiBytes_data();
    void ansiBytes();
    void ansiRoundTrip();
    void dateTexts_data();
    void dateTexts();
    void dateFormatting();
    void songTiResolvesToCjkFace();
};

void TestCodepageLocale::ansiBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "abc" << QByteArray("abc");
    QTest::newRow("chinese two bytes each") << QString::fromUtf8("国库") << QByteArray("\xB9\xFA\xBF\xE2");
    // Any character the code page lacks becomes a single question mark, even one stored as a
    // surrogate pair.
    QTest::newRow("unrepresentable becomes ?") << QString::fromUtf8("a😀b") << QByteArray("a?b");
    // U+FEFF is not dropped as a byte order mark. At the start, after another replaced character,
    // or repeated, each one becomes a question mark.
    QTest::newRow("U+FEFF at the start") << QStringLiteral("\uFEFFpw") << QByteArray("?pw");
    QTest::newRow("U+FEFF after an unrepresentable character") << QStringLiteral("😀\uFEFFw") << QByteArray("??w");
    QTest::newRow("U+FEFF alone, twice") << QStringLiteral("\uFEFF\uFEFF") << QByteArray("??");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestCodepageLocale::ansiBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(platform::toAnsi(text), bytes);
}

void TestCodepageLocale::ansiRoundTrip()
{
    // Text the code page can represent, including the full-width yen sign, must survive a round
    // trip unchanged.
    const QString text = QString::fromUtf8("仓库管理---3号库 ￥100");
    QCOMPARE(platform::fromAnsi(platform::toAnsi(text)), text);
}

void TestCodepageLocale::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    // The expected values are built in UTC, and the parsed result must equal them exactly.
    const auto at = [](int y, int m, int d, QTime t = QTime(0, 0)) { return QDateTime(QDate(y, m, d), t, Qt::UTC); };
    QTest::newRow("slash") << "2026/1/31" << at(2026, 1, 31);
    QTest::newRow("dash padded") << "2026-01-05" << at(2026, 1, 5);
    QTest::newRow("with time") << "2024/2/29 23:59:59" << at(2024, 2, 29, QTime(23, 59, 59));
    QTest::newRow("hours and minutes") << "2024-2-29 8:07" << at(2024, 2, 29, QTime(8, 7));
    // A one- or two-digit year below 30 falls in the 2000s, and 30 or above in the 1900s. So 26
    // gives 2026, 1 gives 2001, 29 gives 2029, 30 gives 1930 and 99 gives 1999.
    QTest::newRow("two-digit year, this century") << "26/1/31" << at(2026, 1, 31);
    QTest::newRow("two-digit year, last century") << "99/12/31" << at(1999, 12, 31);
    QTest::newRow("one-digit year") << "1/1/1" << at(2001, 1, 1);
    QTest::newRow("29 and 30") << "29-12-31" << at(2029, 12, 31);
    QTest::newRow("30") << "30-1-1 6:00" << at(1930, 1, 1, QTime(6, 0));
    // A four-digit year must be 100 or later. Three or five digits, year zero, and years below 100
    // written with four digits are refused.
    QTest::newRow("the year 100") << "0100/1/1" << at(100, 1, 1);
    QTest::newRow("three-digit year") << "026/1/1" << QDateTime();
    QTest::newRow("year zero") << "0000/1/1" << QDateTime();
    QTest::newRow("before the year 100") << "0099/12/31" << QDateTime();
    QTest::newRow("five-digit year") << "10000/1/1" << QDateTime();
    // A time with no date, mixed slash and dash, an impossible day, an hour out of range and plain
    // words all give no value.
    QTest::newRow("a time alone") << "6:30" << QDateTime();
    QTest::newRow("mixed separators") << "2024/2-29" << QDateTime();
    QTest::newRow("not leap year") << "2025/2/29" << QDateTime();
    QTest::newRow("bad hour") << "2025/2/1 25:00" << QDateTime();
    QTest::newRow("words") << "today" << QDateTime();
}

void TestCodepageLocale::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto parsed = platform::parseDateText(text);
    // An invalid expected QDateTime stands for nullopt; only a value that did parse is compared.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void TestCodepageLocale::dateFormatting()
{
    QCOMPARE(platform::formatShortDate(QDate(2026, 12, 12)), QStringLiteral("2026/12/12"));
    // formatDateText leaves out a midnight time and writes any other time with seconds and an
    // unpadded hour. For the date in the last check, it writes the time alone.
    QCOMPARE(platform::formatDateText(QDateTime(QDate(2026, 3, 4), QTime(0, 0))), QStringLiteral("2026/3/4"));
    QCOMPARE(platform::formatDateText(QDateTime(QDate(2026, 3, 4), QTime(0, 0, 1))),
             QStringLiteral("2026/3/4 0:00:01"));
    QCOMPARE(platform::formatDateText(QDateTime(QDate(1899, 12, 30), QTime(6, 30))), QStringLiteral("6:30:00"));
}

void TestCodepageLocale::songTiResolvesToCjkFace()
{
    // The check passes if the resolved family name contains either marker; on failure, the message
    // shows the family actually found.
    platform::installChineseLocale();
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    const QString family = QFontInfo(font).family();
    QVERIFY2(family.contains(QStringLiteral("WenQuanYi")) || family.contains(QStringLiteral("CJK")),
             qPrintable(family));
}

QTEST_MAIN(TestCodepageLocale)
#include "tst_codepage_locale.moc"
