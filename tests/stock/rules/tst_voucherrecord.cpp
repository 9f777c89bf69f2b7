/*
 * Tests the stock voucher-record helpers: fixed-width padding and cutting of text, blank trimming,
 * the row `writeMovementLine` stores for an inbound or an outbound voucher, the twelve values
 * `movementLineValues` builds, the Currency range limit, and `unitPriceText` formatting. Each row
 * test fills a `stock::Voucher`, writes it into a `VoucherFixture` database and compares the line
 * read back through `fx.lines()`.
 */
#include "platform/automationerror.h"
#include "stock/database/blanks.h"
#include "stock/database/stockdatabase.h"
#include "stock/rules/movementline.h"
#include "stock/rules/stockcheck.h"
#include "tests/stock/vouchers/voucherfixture.h"

#include <QTest>

using platform::Variant;

class TestVoucherRecord : public QObject {
    Q_OBJECT
private slots:
    void fixedWidth_data();
    void fixedWidth();
    void trimBlanks();
    void inboundLine();
    void outboundLine();
    void numbersGoThroughTheirSevenDigitText();
    void textsAreStoredExactly();
    void numbersTheLineCannotHold();
    void unitPriceText_data();
    void unitPriceText();
};

// clang-format off
void TestVoucherRecord::fixedWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fixed");
    // Width counts characters: "abc" at width 20 gets 17 blanks after it.
    QTest::newRow("shorter: blank-filled") << "abc" << 20 << QStringLiteral("abc") + QString(17, u' ');
    QTest::newRow("empty") << "" << 4 << "    ";
    // Two Chinese characters fill width 2 exactly, so width is not measured in bytes.
    QTest::newRow("exact") << "箱子" << 2 << "箱子";
    QTest::newRow("longer: first characters") << "一二三四五六七八九十甲乙" << 10 << "一二三四五六七八九十";
    QTest::newRow("leading blanks kept") << "  a" << 4 << "  a ";
    // The emoji takes two UTF-16 units. At width 4 only one would fit after "abc", so a blank
    // takes its place rather than half of the pair.
    QTest::newRow("no half character") << QStringLiteral("abc\U0001F600") << 4 << "abc ";
}
// clang-format on

void TestVoucherRecord::fixedWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, fixed);
    QCOMPARE(stock::fixedWidth(text, width), fixed);
}

void TestVoucherRecord::trimBlanks()
{
    QCOMPARE(stock::trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // A string of blanks trims to a null QString, not merely to an empty one.
    QCOMPARE(stock::trimBlanks(QStringLiteral("    ")), QString());
    // Only blanks count: a tab or a full-width space is text.
    QCOMPARE(stock::trimBlanks(QStringLiteral(" \ta\u3000 ")), QStringLiteral("\ta\u3000"));
    QCOMPARE(stock::trimTrailingBlanks(QStringLiteral("  a b  ")), QStringLiteral("  a b"));
    QVERIFY(stock::isBlank(QStringLiteral("   ")));
    // A null string counts as blank, like one made only of spaces.
    QVERIFY(stock::isBlank(QString()));
    QVERIFY(!stock::isBlank(QStringLiteral(" x ")));
}

void TestVoucherRecord::inboundLine()
{
    VoucherFixture fx;
    stock::Voucher v;
    v.number = stock::fixedWidth(QStringLiteral("00001"), stock::Voucher::NumberWidth);
    v.name = stock::fixedWidth(QStringLiteral("大米"), stock::Voucher::NameWidth);
    v.unit = stock::fixedWidth(QStringLiteral("袋"), stock::Voucher::UnitWidth);
    v.unitPrice = 2.5f;
    v.quantityIn = 12;
    v.quantityOut = 99; // an inbound line takes what the record holds
    v.amount = 30;
    v.date = QDateTime(QDate(2024, 5, 6), QTime(13, 4, 5), Qt::UTC); // civil, as dates read back
    v.merchant = QStringLiteral("粮站");
    v.remark = QStringLiteral("abc");
    stock::writeMovementLine(fx.db(), v, stock::VoucherKind::Inbound);

    const QList<StoredLine> lines = fx.lines();
    QCOMPARE(lines.size(), 1);
    const StoredLine& l = lines[0];
    // Number, name and unit were padded to their widths before writing, yet they compare equal to
    // the bare text. Remark and merchant below keep their padding.
    QCOMPARE(l.number, QStringLiteral("00001"));
    QCOMPARE(l.name, QStringLiteral("大米"));
    QCOMPARE(l.unit, QStringLiteral("袋"));
    QCOMPARE(l.unitPrice.type(), Variant::Currency);
    // Currency is held scaled by 10000: a unit price of 2.5 reads back as 25000.
    QCOMPARE(l.unitPrice.toCurrency(), 25000);
    QCOMPARE(l.quantityIn.type(), Variant::Single);
    QCOMPARE(l.quantityIn.toDouble(), 12.0);
    QCOMPARE(l.quantityOut.toDouble(), 99.0);
    // An inbound line puts the whole amount in amountIn: 30 becomes 300000, amountOut is 0 and
    // amount stays positive.
    QCOMPARE(l.amountIn.toCurrency(), 300000);
    QCOMPARE(l.amountOut.toCurrency(), 0);
    QCOMPARE(l.amount.toCurrency(), 300000);
    QCOMPARE(l.date.type(), Variant::Date);
    QCOMPARE(l.date.toDateTime(), v.date);
    // Remark is padded to 20 characters (3 + 17) and merchant to 40 (2 + 38).
    QCOMPARE(l.remark, QStringLiteral("abc") + QString(17, u' '));
    QCOMPARE(l.merchant, QStringLiteral("粮站") + QString(38, u' '));
}

void TestVoucherRecord::outboundLine()
{
    VoucherFixture fx;
    stock::Voucher v;
    v.name = QStringLiteral("大米");
    v.unit = QStringLiteral("袋");
    v.unitPrice = 3;
    v.quantityOut = 6;
    v.amount = 18;
    v.date = QDateTime(QDate(2024, 5, 6), QTime(0, 0));
    v.merchant = QStringLiteral("never written on an outbound line");
    v.remark = QStringLiteral("r");
    stock::writeMovementLine(fx.db(), v, stock::VoucherKind::Outbound);

    // `value(0)` yields a default line when nothing was written, so a missing row fails the
    // comparisons instead of indexing out of range.
    const StoredLine l = fx.lines().value(0);
    // An outbound line stores quantityIn as 0 and puts the amount in amountOut. The signed amount
    // is negated: 18 gives 180000 out and -180000 overall.
    QCOMPARE(l.quantityIn.toDouble(), 0.0);
    QCOMPARE(l.quantityOut.toDouble(), 6.0);
    QCOMPARE(l.amountIn.toCurrency(), 0);
    QCOMPARE(l.amountOut.toCurrency(), 180000);
    QCOMPARE(l.amount.toCurrency(), -180000);
    // The merchant text is not written on an outbound line; four blanks are stored instead.
    QCOMPARE(l.merchant, QStringLiteral("    "));
    QCOMPARE(l.remark, QStringLiteral("r") + QString(19, u' '));
}

void TestVoucherRecord::numbersGoThroughTheirSevenDigitText()
{
    // The line has always received each number as its text of at most 7 significant digits.
    stock::Voucher v;
    v.unitPrice = 123456.78f; // held as 123456.78125
    v.quantityIn = 1.0f / 3.0f;
    v.amount = 12345678.0f;
    v.date = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    const QList<Variant> values = stock::movementLineValues(v, stock::VoucherKind::Inbound);
    QCOMPARE(values.size(), 12);
    // 123456.78125 to seven significant digits is "123456.8", and times 10000 that is 1234568000.
    QCOMPARE(values[3].toCurrency(), 1234568000);              // 123456.8
    QCOMPARE(values[4].toDouble(), double(0.3333333f));        // "0.3333333"
    // 12345678 does not fit in seven digits. Its text "1.234568E+07" reads as 12345680, which is
    // 123456800000 after scaling.
    QCOMPARE(values[6].toCurrency(), Q_INT64_C(123456800000)); // "1.234568E+07"
    // On an inbound line, values 6 and 8 both carry the same amount.
    QCOMPARE(values[8].toCurrency(), Q_INT64_C(123456800000));
}

void TestVoucherRecord::textsAreStoredExactly()
{
    VoucherFixture fx;
    stock::Voucher v;
    // Quotes, percent signs, underscores and statement-like text must come back character for
    // character.
    v.number = QStringLiteral("0'1");
    v.name = QStringLiteral("O'Brien's");
    v.unit = QStringLiteral("%_'");
    v.quantityIn = 1;
    v.date = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    v.merchant = QStringLiteral("Bob's ');drop table 入出库表;--");
    v.remark = QStringLiteral("it's");
    stock::writeMovementLine(fx.db(), v, stock::VoucherKind::Inbound);
    const StoredLine l = fx.lines().value(0);
    QCOMPARE(l.number, v.number);
    QCOMPARE(l.name, v.name);
    QCOMPARE(l.unit, v.unit);
    // Merchant and remark come back padded to 40 and 20 characters.
    QCOMPARE(l.merchant, stock::fixedWidth(v.merchant, 40));
    QCOMPARE(l.remark, stock::fixedWidth(v.remark, 20));
}

void TestVoucherRecord::numbersTheLineCannotHold()
{
    // Currency holds about ±9.2E+14; beyond it a price or amount cannot be stored.
    stock::Voucher v;
    v.date = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    // 1e15 is past the Currency range, so building the values throws AutomationError instead of
    // storing a wrong number.
    v.unitPrice = 1e15f;
    QVERIFY_THROWS_EXCEPTION(platform::AutomationError, stock::movementLineValues(v, stock::VoucherKind::Inbound));
    v.unitPrice = 0;
    v.amount = -1e15f;
    QVERIFY_THROWS_EXCEPTION(platform::AutomationError, stock::movementLineValues(v, stock::VoucherKind::Outbound));
    // 9e14 is still inside the range, so the full twelve values are built.
    v.amount = 9e14f;
    QCOMPARE(stock::movementLineValues(v, stock::VoucherKind::Outbound).size(), 12);
}

// clang-format off
void TestVoucherRecord::unitPriceText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Whole numbers keep a trailing point and no decimals.
    QTest::newRow("whole") << 3.0 << "3.";
    QTest::newRow("one decimal") << 3.2 << "3.2";
    // 44/13 is 3.384615…, which rounds at four decimals to 3.3846.
    QTest::newRow("rounded to four") << 44.0 / 13.0 << "3.3846";
    QTest::newRow("rounded up") << 2.0 / 3.0 << "0.6667";
    QTest::newRow("zero") << 0.0 << "0.";
    QTest::newRow("below one") << 0.05 << "0.05";
    QTest::newRow("no grouping") << 1234567.5 << "1234567.5";
    // -0.00001 rounds to zero and is written "0." with no minus sign.
    QTest::newRow("tiny negative") << -0.00001 << "0.";
}
// clang-format on

void TestVoucherRecord::unitPriceText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(stock::unitPriceText(value), text);
}

QTEST_MAIN(TestVoucherRecord)
#include "tst_voucherrecord.moc"
