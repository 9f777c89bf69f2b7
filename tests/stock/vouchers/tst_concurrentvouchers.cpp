#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousefiles.h"
#include "stock/rules/derivedtables.h"
#include "stock/rules/movementline.h"
#include "stock/views/movementlisting.h"
#include "stock/views/viewprogress.h"
#include "stock/vouchers/catalogue.h"
#include "tests/stock/vouchers/voucherfixture.h"

#include <QApplication>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

// Two storekeepers save inbound vouchers into one warehouse on the server at the same time.
// Each is a process of its own with its own connection, as two copies of the program are:
// the test runs itself as `--storekeeper <1|2> <application folder>` and steers both copies
// step by step through their standard input and output.

namespace {

constexpr int kVouchers = 1000; // each storekeeper's
constexpr int kKnownNames = 10; // catalogued before the storekeepers start
constexpr int kUnitPrice = 2;

// The voucher storekeeper `keeper` saves as its `i`th. Every other voucher brings a new name:
// half of those both storekeepers bring (the same goods arriving at both), half only this one.
struct PlannedVoucher {
    QString name;
    QString code; // empty: a known name, nothing to catalogue
    int quantity = 0;
    QDate date;
};

QString knownName(int k)
{
    return QStringLiteral("旧品%1").arg(k);
}

PlannedVoucher planned(int keeper, int i)
{
    PlannedVoucher v;
    if (i % 2 == 1) {
        v.name = knownName(i % kKnownNames);
    } else if (i % 4 == 0) {
        v.name = QStringLiteral("共%1").arg(i);
        v.code = QStringLiteral("g%1").arg(i);
    } else {
        v.name = QStringLiteral("%1号%2").arg(keeper).arg(i);
        v.code = QStringLiteral("k%1x%2").arg(keeper).arg(i);
    }
    v.quantity = 1 + i % 3;
    v.date = QDate(2024, 1 + i % 2, 1 + i % 28);
    return v;
}

QString merchantOf(int keeper)
{
    return QStringLiteral("库管%1").arg(keeper);
}

// The storekeeper's listing selects its own vouchers, by their merchant.
QString filterOf(int keeper)
{
    return QStringLiteral("WHERE 货商 like '%1%'").arg(merchantOf(keeper));
}

// ---- The storekeeper's side, in its own process --------------------------------------------

void say(const char* word)
{
    std::cout << word << std::endl;
}

// Waits for the test to say `word`; anything else, or the end of the input, ends the storekeeper.
void waitFor(const std::string& word)
{
    std::string line;
    if (!std::getline(std::cin, line) || line != word)
        throw std::runtime_error("the test said no " + word);
}

// As the inbound voucher does it: a new name is catalogued through the name list's add entry,
// chosen from the list (which gives its number), and the voucher's line is written on 保存.
void saveVoucher(stock::StockDatabase& db, int keeper, int i)
{
    const PlannedVoucher p = planned(keeper, i);
    if (!p.code.isEmpty() && stock::addCatalogueName(db, p.name, p.code) == stock::CatalogueAddition::NumbersExhausted)
        throw std::runtime_error("the numbers ran out");
    stock::Voucher v;
    {
        stock::Cursor found = db.query(QStringLiteral("select 编号 from 名称表 where 名称=?"), {p.name});
        if (found.eof())
            throw std::runtime_error(p.name.toStdString() + " is not catalogued");
        v.number = found.field(QStringLiteral("编号")).toText();
    }
    v.name = p.name;
    v.unit = QStringLiteral("个");
    v.unitPrice = kUnitPrice;
    v.quantityIn = static_cast<float>(p.quantity);
    v.amount = static_cast<float>(p.quantity * kUnitPrice);
    v.date = QDateTime(p.date, QTime(0, 0));
    v.merchant = merchantOf(keeper);
    v.remark = QStringLiteral("第%1张").arg(i);
    stock::writeMovementLine(db, v, stock::VoucherKind::Inbound);
}

// The rows of `table` in ID order, their columns after ID joined by '|'.
QStringList rowsOf(stock::StockDatabase& db, const QString& table, const QStringList& columns)
{
    QStringList rows;
    stock::Cursor c = db.query(QStringLiteral("select %1 from %2 order by ID").arg(columns.join(u','), table));
    for (; !c.eof(); c.moveNext()) {
        QStringList values;
        for (const QString& column : columns)
            values.append(c.field(column).toText());
        rows.append(values.join(u'|'));
    }
    return rows;
}

const QStringList kStockColumns{QStringLiteral("名称"),     QStringLiteral("单位"),     QStringLiteral("入库数量"),
                                QStringLiteral("出库数量"), QStringLiteral("入库金额"), QStringLiteral("出库金额"),
                                QStringLiteral("金额")};
const QStringList kMonthColumns{QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("入库金额"),
                                QStringLiteral("出库金额"), QStringLiteral("金额")};

int runStorekeeper(int keeper, const QString& applicationFolder)
{
    try {
        stock::setApplicationFolder(applicationFolder);
        std::unique_ptr<stock::StockDatabase> db = stock::openWarehouse(0);
        say("ready");
        waitFor("save");
        for (int i = 0; i < kVouchers; ++i)
            saveVoucher(*db, keeper, i);
        say("saved");
        waitFor("list");
        {
            // As the movement listing rebuilds 库存表 and 月统计表, without its grid; a progress
            // window that never comes up.
            stock::ViewProgress progress(nullptr, std::numeric_limits<int>::max());
            stock::LineGrouping grouping;
            stock::readListedLines(*db, filterOf(keeper), progress,
                                   [&grouping](const stock::ListedLine& line) { grouping.add(line); });
            stock::writeDerivedTables(*db, grouping.take());
        }
        say("listed");
        waitFor("show");
        for (const QString& row : rowsOf(*db, QStringLiteral("库存表"), kStockColumns))
            std::cout << "stock " << row.toStdString() << '\n';
        for (const QString& row : rowsOf(*db, QStringLiteral("月统计表"), kMonthColumns))
            std::cout << "month " << row.toStdString() << '\n';
        say("end");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "storekeeper " << keeper << ": " << e.what() << std::endl;
        return 1;
    }
}

// ---- The test's side ------------------------------------------------------------------------

// One storekeeper's process.
class Storekeeper {
public:
    Storekeeper(int keeper, const QString& applicationFolder)
    {
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--storekeeper"), QString::number(keeper), applicationFolder});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~Storekeeper()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished())
            process_.kill();
        process_.waitForFinished();
    }
    Storekeeper(const Storekeeper&) = delete;
    Storekeeper& operator=(const Storekeeper&) = delete;

    void tell(const char* word)
    {
        process_.write(QByteArray(word) + '\n');
        process_.waitForBytesWritten();
    }
    // Waits for the storekeeper's end: whether it ended by itself, without a failure (a
    // sanitizer's finding at its exit included).
    bool endedWell()
    {
        process_.closeWriteChannel();
        return process_.waitForFinished(-1) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }
    // Reads what the storekeeper writes until it says `word`; the lines before it go to
    // `lines`. False when the storekeeper ends first.
    bool until(const QString& word, QStringList* lines = nullptr)
    {
        for (;;) {
            while (!process_.canReadLine())
                if (!process_.waitForReadyRead(-1))
                    return false;
            const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
            if (line == word)
                return true;
            if (lines)
                lines->append(line);
        }
    }

private:
    QProcess process_;
};

// What the listing of storekeeper `keeper`'s own vouchers makes of 库存表 and 月统计表, as the
// storekeeper writes them: "stock <row>" lines, then "month <row>" lines.
QStringList expectedListing(int keeper)
{
    struct Sums {
        int quantity = 0;
        int amount = 0;
    };
    QStringList names;
    QHash<QString, Sums> byName;
    QList<QDate> months;
    QHash<QDate, int> byMonth;
    for (int i = 0; i < kVouchers; ++i) {
        const PlannedVoucher v = planned(keeper, i);
        if (!byName.contains(v.name))
            names.append(v.name);
        byName[v.name].quantity += v.quantity;
        byName[v.name].amount += v.quantity * kUnitPrice;
        const QDate month(v.date.year(), v.date.month(), 1);
        if (!byMonth.contains(month))
            months.append(month);
        byMonth[month] += v.quantity * kUnitPrice;
    }
    QStringList lines;
    for (const QString& name : names) {
        const Sums& s = byName[name];
        lines.append(QStringLiteral("stock %1|个|%2|0|%3|0|%3").arg(name).arg(s.quantity).arg(s.amount));
    }
    for (const QDate& month : months)
        lines.append(QStringLiteral("month %1|%2|%3|0|%3").arg(month.year()).arg(month.month()).arg(byMonth[month]));
    return lines;
}

} // namespace

class TestConcurrentVouchers : public QObject {
    Q_OBJECT
private slots:
    void twoStorekeepersSaveIntoOneWarehouse();
};

void TestConcurrentVouchers::twoStorekeepersSaveIntoOneWarehouse()
{
    if (!WarehouseFixture::onServer())
        QSKIP("two storekeepers share a warehouse only on a server");
    VoucherFixture fx; // makes the warehouse on the server
    for (int k = 0; k < kKnownNames; ++k)
        stock::addCatalogueName(fx.db(), knownName(k), QStringLiteral("old%1").arg(k));
    const int counterBefore = fx.counter();
    const QStringList knownNumbers = fx.texts(QStringLiteral("名称表"), QStringLiteral("编号"));
    QCOMPARE(knownNumbers.size(), kKnownNames); // the template catalogues nothing

    Storekeeper first(1, fx.folder());
    Storekeeper second(2, fx.folder());
    QVERIFY(first.until(QStringLiteral("ready")));
    QVERIFY(second.until(QStringLiteral("ready")));
    first.tell("save");
    second.tell("save");
    QVERIFY(first.until(QStringLiteral("saved")));
    QVERIFY(second.until(QStringLiteral("saved")));

    QCOMPARE(fx.count(QStringLiteral("入出库表")), 2 * kVouchers);

    // Every name has one number and every number one name; the new ones follow the counter
    // without a gap, and the counter holds the last one handed out.
    const QStringList names = fx.texts(QStringLiteral("名称表"), QStringLiteral("名称"));
    const QStringList numbers = fx.texts(QStringLiteral("名称表"), QStringLiteral("编号"));
    QMap<QString, QString> numberOf;
    QSet<QString> numbered;
    for (qsizetype r = 0; r < names.size(); ++r) {
        QVERIFY2(!numberOf.contains(names[r]), qPrintable(names[r] + QStringLiteral(" is catalogued twice")));
        QVERIFY2(!numbered.contains(numbers[r]), qPrintable(numbers[r] + QStringLiteral(" is handed out twice")));
        numberOf.insert(names[r], numbers[r]);
        numbered.insert(numbers[r]);
    }
    QSet<QString> newNames;
    for (int keeper : {1, 2})
        for (int i = 0; i < kVouchers; ++i)
            if (const PlannedVoucher v = planned(keeper, i); !v.code.isEmpty())
                newNames.insert(v.name);
    QCOMPARE(names.size(), kKnownNames + newNames.size());
    QSet<QString> expectedNumbers;
    for (int n = counterBefore + 1; n <= counterBefore + newNames.size(); ++n)
        expectedNumbers.insert(QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')));
    QSet<QString> newNumbers;
    for (const QString& name : newNames) {
        QVERIFY2(numberOf.contains(name), qPrintable(name + QStringLiteral(" is not catalogued")));
        newNumbers.insert(numberOf[name]);
    }
    QCOMPARE(newNumbers, expectedNumbers);
    QCOMPARE(fx.counter(), counterBefore + static_cast<int>(newNames.size()));
    for (int k = 0; k < kKnownNames; ++k)
        QCOMPARE(numberOf[knownName(k)], knownNumbers[k]);

    // Each line carries its name's number and its storekeeper's merchant; each storekeeper's
    // lines are all there.
    QHash<QString, int> linesOf;
    for (const StoredLine& line : fx.lines()) {
        QCOMPARE(line.number, numberOf.value(line.name));
        ++linesOf[line.merchant.trimmed()];
    }
    QCOMPARE(linesOf.value(merchantOf(1)), kVouchers);
    QCOMPARE(linesOf.value(merchantOf(2)), kVouchers);

    // Both rebuild their derived tables before either reads them back: each sees its own.
    first.tell("list");
    second.tell("list");
    QVERIFY(first.until(QStringLiteral("listed")));
    QVERIFY(second.until(QStringLiteral("listed")));
    first.tell("show");
    second.tell("show");
    QStringList firstListing;
    QStringList secondListing;
    QVERIFY(first.until(QStringLiteral("end"), &firstListing));
    QVERIFY(second.until(QStringLiteral("end"), &secondListing));
    QCOMPARE(firstListing, expectedListing(1));
    QCOMPARE(secondListing, expectedListing(2));
    QVERIFY(first.endedWell());
    QVERIFY(second.endedWell());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--storekeeper") == 0)
        return runStorekeeper(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));
    TestConcurrentVouchers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrentvouchers.moc"
