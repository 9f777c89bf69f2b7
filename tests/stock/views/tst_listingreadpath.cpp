// The movement listing reads its lines by column position and parses the stored dates by
// hand; this compares what it reads with a literal reading through Qt Sql (every column by
// name, the date through QDateTime), kept here as the oracle, on lines with awkward values.
// The oracle reads the same warehouse through Qt's driver of the engine: SQLite for a file,
// PostgreSQL for a warehouse on the server.
#include "platform/variant.h"
#include "stock/database/blanks.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousefiles.h"
#include "stock/rules/voucherrecord.h"
#include "stock/views/movementlisting.h"
#include "stock/views/viewprogress.h"
#include "tests/stock/warehousefixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>
#include <vector>

using platform::Variant;
using stock::ListedLine;

namespace {

const QString kOracle = QStringLiteral("oracle");

// The oracle's plain Qt Sql connection of its own to warehouse 0, open.
QSqlDatabase openOracle(const WarehouseFixture& fixture)
{
    if (WarehouseFixture::onServer())
        return fixture.openServerDatabase(kOracle, 0);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOracle);
    db.setDatabaseName(stock::warehousePath(0));
    db.open();
    return db;
}

// The oracle: the listing's lines as the literal reading makes them.
std::vector<ListedLine> literalReading(const WarehouseFixture& fixture, const QString& filterClause)
{
    std::vector<ListedLine> lines;
    {
        QSqlDatabase db = openOracle(fixture);
        if (!db.isOpen())
            return lines;
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from 入出库表 ") + filterClause + QStringLiteral(" order by id asc"));
        while (query.next()) {
            ListedLine& line = lines.emplace_back();
            const QSqlRecord record = query.record();
            line.id = record.value(QStringLiteral("ID")).toString();
            const auto text = [&](const char* column, ListedLine::Column flag) {
                const QVariant v = record.value(QString::fromUtf8(column));
                if (v.isNull())
                    line.damaged |= flag;
                return v.isNull() ? QString() : stock::trimBlanks(v.toString());
            };
            const auto number = [&](const char* column, ListedLine::Column flag) {
                const QVariant v = record.value(QString::fromUtf8(column));
                if (v.isNull())
                    line.damaged |= flag;
                return v.isNull() ? 0.0 : v.toDouble();
            };
            line.number = text("编号", ListedLine::Number);
            line.name = text("名称", ListedLine::Name);
            line.unit = text("单位", ListedLine::Unit);
            line.price = Variant(number("单价", ListedLine::Price)).toCurrency();
            line.quantityIn = static_cast<float>(number("入库数量", ListedLine::QuantityIn));
            line.quantityOut = static_cast<float>(number("出库数量", ListedLine::QuantityOut));
            line.amount = Variant(number("金额", ListedLine::Amount)).toCurrency();
            // The civil date and time: a file keeps them as text, the server's driver hands
            // them over as a QDateTime.
            const QVariant stored = record.value(QStringLiteral("日期"));
            QDateTime civil = stored.toDateTime();
            if (stored.metaType() != QMetaType::fromType<QDateTime>()) {
                const QString kept = stored.toString();
                civil = QDateTime(QDate::fromString(kept.left(10), QStringLiteral("yyyy-MM-dd")),
                                  QTime::fromString(kept.mid(11), QStringLiteral("HH:mm:ss")));
            }
            line.date = platform::toOleDate(QDateTime(civil.date(), civil.time(), Qt::UTC));
            line.merchant = text("货商", ListedLine::Merchant);
            line.remark = text("备注", ListedLine::Remark);
        }
    }
    QSqlDatabase::removeDatabase(kOracle);
    return lines;
}

} // namespace

class TestListingReadPath : public QObject {
    Q_OBJECT
private slots:
    void readsAsTheLiteralReadingDoes_data();
    void readsAsTheLiteralReadingDoes();
};

void TestListingReadPath::readsAsTheLiteralReadingDoes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("every line") << QString();
    QTest::newRow("a name with an apostrophe") << QStringLiteral("WHERE 名称 = 'O''Neil 螺丝'");
    QTest::newRow("a day by its last second") << QStringLiteral("WHERE 日期 >= '2024-02-29 23:59:59'");
    QTest::newRow("nothing") << QStringLiteral("WHERE 名称 = 'none'");
}

void TestListingReadPath::readsAsTheLiteralReadingDoes()
{
    QFETCH(QString, filter);
    WarehouseFixture fixture;
    {
        const std::unique_ptr<stock::StockDatabase> db = stock::openWarehouse(0);
        const QString insert = QStringLiteral(
            "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?)");
        const Variant null = Variant::null();
        const auto at = [](const char* text) { return Variant(QString::fromLatin1(text)); };
        // Dates as stored text: times of day, the last second of a day, month ends, a leap day,
        // days before day zero with a time (the fraction counts away from zero there) and the
        // first and last days there are.
        const QList<QList<Variant>> rows = {
            {QStringLiteral(" 001 "), QStringLiteral("O'Neil 螺丝"), QStringLiteral("盒"), Variant::currency(12345),
             float(0.1f), float(0), Variant::currency(1234), Variant::currency(0), Variant::currency(1234),
             at("2024-01-31 23:59:59"), QStringLiteral("它's"), QStringLiteral("甲")},
            {QStringLiteral("002"), QStringLiteral("O'Neil 螺丝"), QStringLiteral("盒"), Variant::currency(30000),
             float(0), float(2.675f), Variant::currency(0), Variant::currency(80250), Variant::currency(-80250),
             at("2024-02-29 23:59:59"), null, null},
            {null, null, null, null, null, null, null, null, null, at("2024-03-01 00:00:00"), null, null},
            {QStringLiteral("004"), QStringLiteral("钉"), QStringLiteral("kg"), Variant::currency(1), float(1e-3f),
             float(0), null, null, Variant::currency(0), at("1899-12-29 06:00:00"), QString(), QStringLiteral("  ")},
            {QStringLiteral("005"), QStringLiteral("钉"), QStringLiteral("kg"), Variant::currency(-5), float(3.5f),
             float(0.25f), null, null, Variant::currency(-2), at("0100-01-01 12:00:01"), QStringLiteral("x"),
             QStringLiteral("y")},
            {QStringLiteral("006"), QStringLiteral("钉"), QStringLiteral("kg"), Variant::currency(99999999),
             float(16777217.0f), float(0), null, null, Variant::currency(99999999), at("9999-12-31 23:59:59"),
             QStringLiteral("末"), QStringLiteral("尾")},
            {QStringLiteral("007"), QStringLiteral("钉"), QStringLiteral("kg"), Variant::currency(7), float(1),
             float(0), null, null, Variant::currency(7), at("1899-12-30 00:00:00"), QStringLiteral("零"),
             QStringLiteral("日")},
        };
        for (const QList<Variant>& row : rows)
            db->execute(insert, row);
    }

    std::vector<ListedLine> read;
    {
        const std::unique_ptr<stock::StockDatabase> db = stock::openWarehouse(0);
        stock::ViewProgress progress(nullptr);
        read = stock::readListedLines(*db, filter, progress);
    }
    const std::vector<ListedLine> oracle = literalReading(fixture, filter);
    QCOMPARE(read.size(), oracle.size());
    if (filter.isEmpty())
        QCOMPARE(read.size(), std::size_t(7));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const ListedLine& a = read[i];
        const ListedLine& b = oracle[i];
        QCOMPARE(a.id, b.id);
        QCOMPARE(a.damaged, b.damaged);
        QCOMPARE(a.number, b.number);
        QCOMPARE(a.name, b.name);
        QCOMPARE(a.unit, b.unit);
        QCOMPARE(a.price, b.price);
        QCOMPARE(a.quantityIn, b.quantityIn);
        QCOMPARE(a.quantityOut, b.quantityOut);
        QCOMPARE(a.amount, b.amount);
        // The dates to the last bit: the derived tables' months and the grid's days come from them.
        QVERIFY2(
            a.date == b.date,
            qPrintable(QStringLiteral("line %1: %2 vs %3").arg(a.id).arg(a.date, 0, 'g', 17).arg(b.date, 0, 'g', 17)));
        QCOMPARE(a.merchant, b.merchant);
        QCOMPARE(a.remark, b.remark);
    }
}

QTEST_MAIN(TestListingReadPath)
#include "tst_listingreadpath.moc"
