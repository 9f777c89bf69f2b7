#include "stock/views/listingrows.h"

#include <QTest>
#include <bit>
#include <vector>

using stock::ListedLine;
using stock::ListingRows;

class TestListingRows : public QObject {
    Q_OBJECT
private slots:
    void linesComeBackAsAppended_data();
    void linesComeBackAsAppended();
};

namespace {

ListedLine lineOf(int i, qsizetype textLength)
{
    ListedLine line;
    line.id = QString::number(i);
    line.number = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    line.name = QString(textLength, QChar(u'名'));
    line.unit = i % 2 ? QStringLiteral("盒") : QString();
    line.price = -123456789012345 + i;
    // Whole, fractional, negative and negative zero quantities; dates of whole days, of whole
    // seconds, of no whole second, before day zero, and negative zero.
    const float quantities[] = {float(i), 0.1f * float(i), -1e-30f, -0.0f, 16777217.0f};
    line.quantityIn = quantities[i % 5];
    line.quantityOut = quantities[(i + 2) % 5];
    line.amount = std::int64_t(1) << (i % 62);
    const double dates[] = {45000.0 + i, 45000.0 + (i % 86400) / 86400.0, 45000.123456789 + i, -657434.75 + i, -0.0};
    line.date = dates[i % 5];
    line.merchant = QStringLiteral("O'Neil");
    line.remark = QString(textLength / 3, QChar(u'x'));
    line.damaged = static_cast<std::uint16_t>(i * 37 % 1024);
    return line;
}

} // namespace

// Texts around the edge of the short length form and beyond it, lines that end a block
// exactly or do not fit its rest, and a line larger than a whole block.
void TestListingRows::linesComeBackAsAppended_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qsizetype>("textLength");
    QTest::newRow("none") << 0 << qsizetype(0);
    QTest::newRow("empty texts") << 10 << qsizetype(0);
    QTest::newRow("many short lines over several blocks") << 40000 << qsizetype(7);
    QTest::newRow("last short length") << 3 << qsizetype(0xfffe);
    QTest::newRow("first long length") << 3 << qsizetype(0xffff);
    QTest::newRow("each line larger than a block") << 2 << qsizetype(600000);
}

void TestListingRows::linesComeBackAsAppended()
{
    QFETCH(int, count);
    QFETCH(qsizetype, textLength);
    ListingRows rows;
    for (int i = 0; i < count; ++i)
        rows.append(lineOf(i, textLength));
    QCOMPARE(rows.size(), qsizetype(count));

    ListingRows::Row row;
    for (int i = 0; i < count; ++i) {
        QVERIFY2(rows.takeNext(row), qPrintable(QString::number(i)));
        const ListedLine expected = lineOf(i, textLength);
        QCOMPARE(row.damaged, expected.damaged);
        QCOMPARE(row.price, expected.price);
        QCOMPARE(row.amount, expected.amount);
        // Bit for bit: the grid shows these and the sign of a zero counts there too.
        QCOMPARE(std::bit_cast<quint64>(row.date), std::bit_cast<quint64>(expected.date));
        QCOMPARE(std::bit_cast<quint32>(row.quantityIn), std::bit_cast<quint32>(expected.quantityIn));
        QCOMPARE(std::bit_cast<quint32>(row.quantityOut), std::bit_cast<quint32>(expected.quantityOut));
        QCOMPARE(row.number, expected.number);
        QCOMPARE(row.name, expected.name);
        QCOMPARE(row.unit, expected.unit);
        QCOMPARE(row.merchant, expected.merchant);
        QCOMPARE(row.remark, expected.remark);
    }
    QVERIFY(!rows.takeNext(row));
    QCOMPARE(rows.size(), qsizetype(0));
    QVERIFY(!rows.takeNext(row));
}

QTEST_GUILESS_MAIN(TestListingRows)
#include "tst_listingrows.moc"
