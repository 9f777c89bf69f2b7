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
    QTest::newRow("unrepresentable becomes ?") << QString::fromUtf8("a😀b") << QByteArray("a?b");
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
    const QString text = QString::fromUtf8("仓库管理---3号库 ￥100");
    QCOMPARE(platform::fromAnsi(platform::toAnsi(text)), text);
}

void TestCodepageLocale::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("slash") << "2026/1/31" << QDateTime(QDate(2026, 1, 31), QTime(0, 0));
    QTest::newRow("dash padded") << "2026-01-05" << QDateTime(QDate(2026, 1, 5), QTime(0, 0));
    QTest::newRow("with time") << "2024/2/29 23:59:59" << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59));
    QTest::newRow("hours and minutes") << "2024-2-29 8:07" << QDateTime(QDate(2024, 2, 29), QTime(8, 7));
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
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void TestCodepageLocale::dateFormatting()
{
    QCOMPARE(platform::formatShortDate(QDate(2026, 12, 12)), QStringLiteral("2026/12/12"));
    QCOMPARE(platform::formatDateText(QDateTime(QDate(2026, 3, 4), QTime(0, 0))), QStringLiteral("2026/3/4"));
    QCOMPARE(platform::formatDateText(QDateTime(QDate(2026, 3, 4), QTime(0, 0, 1))),
             QStringLiteral("2026/3/4 0:00:01"));
    QCOMPARE(platform::formatDateText(QDateTime(QDate(1899, 12, 30), QTime(6, 30))), QStringLiteral("6:30:00"));
}

void TestCodepageLocale::songTiResolvesToCjkFace()
{
    platform::installChineseLocale();
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    const QString family = QFontInfo(font).family();
    QVERIFY2(family.contains(QStringLiteral("WenQuanYi")) || family.contains(QStringLiteral("CJK")),
             qPrintable(family));
}

QTEST_MAIN(TestCodepageLocale)
#include "tst_codepage_locale.moc"
