// 显示库存 and 显示月统计 driven through the main window's real buttons and filter builder.
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/derivedtables.h"
#include "stock/views/movementlisting.h"
#include "stock/views/viewprogress.h"
#include "stock/views/viewstate.h"
#include "tests/stock/views/viewsfixture.h"

#include <QPushButton>
#include <QTest>
#include <memory>

using platform::Variant;
using Rows = QList<QStringList>;

namespace {

// Each test opens a ViewsFixture and first runs a movement listing through Command1, which
// rebuilds 库存表 and 月统计表 and enables the other view buttons. It then overwrites or alters those
// derived tables with SQL and clicks Command4 for the stock view or Command6 for the monthly view
// through clickConfirming, optionally passing filter conditions. Checks cover the grid texts, the
// Variant type of chosen cells, the form's shown flags, viewState's reportView and filterClause,
// and the responder's messages. Fault cases expect one 错误提示 message and the earlier listing left
// in the grid. The last test opens two more connections and rebuilds the tables on each with its
// own filter.
const QStringList kStockHeader{"名称", "单位", "库存数量", "入库金额", "出库金额", "金额"};
const QStringList kMonthlyHeader{"年", "月", "入库金额", "出库金额", "金额"};

// A first listing, which enables the buttons of the other views.
void enableViews(ViewsFixture& v)
{
    // The fifth value is the signed 金额 and the last the date; one inbound line is enough for the
    // listing to show a row.
    v.insertLine({"扳手", "把", 1, 0, 1, "2026-01-01 00:00:00"});
    QVERIFY(v.clickConfirming(v.form.Command1));
    // The stock button is enabled only once a listing has run, so the tests below depend on this
    // order.
    QVERIFY(v.form.Command4->isEnabled());
}

// Puts these rows into 库存表 in place of what the listing left there.
void setStockTable(const Rows& rows)
{
    // The listing rebuilt 库存表 from its own lines, so those rows are deleted first to leave only
    // the given ones.
    stock::warehouse().execute(QStringLiteral("delete from 库存表"));
    // Each row needs seven entries in the column order of the insert; the five numeric entries go
    // through toInt, so "40000" is stored as the number 40000.
    for (const QStringList& r : rows)
        stock::warehouse().execute(
            QStringLiteral(
                "insert into 库存表(名称,单位,入库数量,出库数量,入库金额,出库金额,金额) values(?,?,?,?,?,?,?)"),
            {r[0], r[1], r[2].toInt(), r[3].toInt(), r[4].toInt(), r[5].toInt(), r[6].toInt()});
}

// The stock quantity shown is 入库数量 minus 出库数量: 扳手 100-40=60 is shown, 锤子 10-10=0 and 钳子 5-8=-3 are
// dropped, 钉子 gives 40000 and 螺母 3-1=2.
const Rows kStockRows{{"扳手 ", "把", "100", "40", "100", "40", "60"}, // shown, name trimmed
                      {"锤子", "把", "10", "10", "10", "10", "0"},     // stock 0: left out
                      {"钳子", "把", "5", "8", "5", "8", "-3"},        // more out than in: left out
                      {"钉子", "盒", "40000", "0", "400", "0", "400"}, // beyond 16 bits
                      {"螺母", "个", "3", "1", "40", "10", "30"}};

} // namespace

class TestStockAndMonthlyViews : public QObject {
    Q_OBJECT
private slots:
    void stockView();
    void stockViewWithoutRowsToShow_data();
    void stockViewWithoutRowsToShow();
    void stockViewFiltered();
    void stockViewFaults_data();
    void stockViewFaults();
    void monthlyView();
    void monthlyViewEmpty();
    void monthlyViewFault();
    void storekeepersListingApartSeeTheirOwnRows();
};

void TestStockAndMonthlyViews::stockView()
{
    ViewsFixture v;
    enableViews(v);
    setStockTable(kStockRows);
    QVERIFY(v.clickConfirming(v.form.Command4));
    // The total row adds only the shown rows: 入库金额 100+400+40=540, 出库金额 40+0+10=50, 金额
    // 60+400+30=490, with 单位 and 库存数量 left blank.
    QCOMPARE(v.gridTexts(), (Rows{kStockHeader,
                                  {"扳手", "把", "60", "100", "40", "60"},
                                  {"钉子", "盒", "40000", "400", "0", "400"},
                                  {"螺母", "个", "2", "40", "10", "30"},
                                  {"总计", "", "", "540", "50", "490"}}));
    // Row 1 is the header, so row 2 is 扳手; its quantity 60 fits 16 bits and comes back as Integer,
    // while 钉子's 40000 in row 3 comes back as Long.
    QCOMPARE(v.form.Tabulon1.GetValue(2, 3).type(), Variant::Integer);
    QCOMPARE(v.form.Tabulon1.GetValue(3, 3).type(), Variant::Long); // a whole number wider than 16 bits
    QCOMPARE(v.form.Tabulon1.GetValue(2, 4).type(), Variant::Long);
    // Row 5 is the total row; its 单位 and 库存数量 cells are never written.
    QVERIFY(v.form.Tabulon1.GetValue(5, 2).isEmpty());
    QVERIFY(v.form.Tabulon1.GetValue(5, 3).isEmpty());
    QVERIFY(v.form.StockViewShown);
    QVERIFY(!v.form.MovementViewShown);
    QCOMPARE(stock::viewState().reportView, stock::kStockView);
    QVERIFY(v.fx.responder.messages.isEmpty());
}

void TestStockAndMonthlyViews::stockViewWithoutRowsToShow_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::newRow("empty table") << Rows{};
    // 锤子 and 钳子, with stock 0 and -3, are both filtered out, so the grid ends up as empty as with
    // no rows at all.
    QTest::newRow("no positive stock") << Rows{kStockRows[1], kStockRows[2]};
}

void TestStockAndMonthlyViews::stockViewWithoutRowsToShow()
{
    QFETCH(Rows, rows);
    ViewsFixture v;
    enableViews(v);
    setStockTable(rows);
    QVERIFY(v.clickConfirming(v.form.Command4));
    // With no shown row there is no 总计 row either, only the header.
    QCOMPARE(v.gridTexts(), Rows{kStockHeader});
    QVERIFY(v.form.StockViewShown);
}

void TestStockAndMonthlyViews::stockViewFiltered()
{
    ViewsFixture v;
    enableViews(v);
    setStockTable(kStockRows);
    // 库存表 has no 库存数量 column, so the condition is written over 入库数量-出库数量. 锤子 (0) and 钳子 (-3) also
    // match <10 but stay dropped for not being positive, which leaves 螺母 with 2 alone.
    QVERIFY(v.clickConfirming(v.form.Command4, {{"库存数量", "<", "10"}}));
    QCOMPARE(stock::viewState().filterClause[stock::kStockView], QStringLiteral("WHERE 入库数量-出库数量<10"));
    QCOMPARE(v.gridTexts(),
             (Rows{kStockHeader, {"螺母", "个", "2", "40", "10", "30"}, {"总计", "", "", "40", "10", "30"}}));
}

// clang-format off
void TestStockAndMonthlyViews::stockViewFaults_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("reason"); // empty: no fault
    // Only 螺母 has 单位 '个', so these statements hit a row that would be shown.
    QTest::newRow("null name of a shown row") << "update 库存表 set 名称=NULL where 单位='个'" << "“名称”是空值";
    QTest::newRow("null amount of a shown row") << "update 库存表 set 出库金额=NULL where 单位='个'" << "“出库金额”是空值";
    // 锤子 would be dropped, yet a null quantity still faults, since the quantity is what decides
    // whether a row is shown.
    QTest::newRow("null quantity") << "update 库存表 set 出库数量=NULL where 名称='锤子'" << "“出库数量”是空值";
    // A null 名称 on a dropped row raises nothing, because that name is never read for the grid.
    QTest::newRow("null name of a row left out") << "update 库存表 set 名称=NULL where 名称='锤子'" << QString();
}
// clang-format on

void TestStockAndMonthlyViews::stockViewFaults()
{
    QFETCH(QString, statement);
    QFETCH(QString, reason);
    ViewsFixture v;
    enableViews(v);
    // The listing from enableViews is kept so a failed stock view can be checked to leave it in
    // place.
    const Rows listing = v.gridTexts();
    setStockTable(kStockRows);
    // Run after setStockTable so that the statement changes the chosen rows.
    stock::warehouse().execute(statement);
    QVERIFY(v.clickConfirming(v.form.Command4));
    if (reason.isEmpty()) {
        QVERIFY(v.fx.responder.messages.isEmpty());
        // 5 rows: the header, 扳手, 钉子, 螺母 and 总计.
        QCOMPARE(v.gridTexts().size(), 5);
        return;
    }
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("错误提示"));
    QVERIFY2(v.fx.responder.messages[0].text.contains(reason), qPrintable(v.fx.responder.messages[0].text));
    // On a fault the grid keeps the listing and the movement-view flag stays set.
    QCOMPARE(v.gridTexts(), listing);
    QVERIFY(v.form.MovementViewShown);
    QVERIFY(!v.form.StockViewShown);
}

void TestStockAndMonthlyViews::monthlyView()
{
    ViewsFixture v;
    // 2018/3 collects +30 in and a -15 line that counts as 15 out (net 15), 2018/1 collects 15,
    // and 钳子 at 23:59:59 stays in 2017/12. That makes totals of 65, 15 and 50.
    v.insertLine({"扳手", "把", 2, 0, 30, "2018-03-05 00:00:00"});
    v.insertLine({"扳手", "把", 1, 0, 15, "2018-01-20 00:00:00"});
    v.insertLine({"扳手", "把", 0, 1, -15, "2018-03-25 00:00:00"});
    v.insertLine({"钳子", "把", 4, 0, 20, "2017-12-31 23:59:59"});
    QVERIFY(v.clickConfirming(v.form.Command1));
    // The monthly view is opened from the stock view here, and both shown flags are cleared
    // afterwards.
    QVERIFY(v.clickConfirming(v.form.Command4));
    QVERIFY(v.form.StockViewShown);

    QVERIFY(v.clickConfirming(v.form.Command6));
    // March first: the order in which the months first occurred in the listing.
    QCOMPARE(v.gridTexts(), (Rows{kMonthlyHeader,
                                  {"2018", "3", "30", "15", "15"},
                                  {"2018", "1", "15", "0", "15"},
                                  {"2017", "12", "20", "0", "20"},
                                  {"总计", "", "65", "15", "50"}}));
    // 年 and 月 cells are written as String and amounts as Long.
    QCOMPARE(v.form.Tabulon1.GetValue(2, 1).type(), Variant::String);
    QCOMPARE(v.form.Tabulon1.GetValue(2, 3).type(), Variant::Long);
    QVERIFY(v.form.Tabulon1.GetValue(5, 2).isEmpty());
    QVERIFY(!v.form.MovementViewShown);
    QVERIFY(!v.form.StockViewShown);
    QCOMPARE(stock::viewState().reportView, stock::kMonthlyView);

    // The fifth entry 并且 joins a condition to the next one, so the builder emits AND. Only 2018/3
    // passes, and the total repeats its amounts.
    QVERIFY(v.clickConfirming(v.form.Command6, {{"年", "=", "2018", "", "并且"}, {"月", ">", "2"}}));
    QCOMPARE(stock::viewState().filterClause[stock::kMonthlyView], QStringLiteral("WHERE 年=2018 AND 月>2"));
    QCOMPARE(v.gridTexts(), (Rows{kMonthlyHeader, {"2018", "3", "30", "15", "15"}, {"总计", "", "30", "15", "15"}}));
}

void TestStockAndMonthlyViews::monthlyViewEmpty()
{
    ViewsFixture v;
    enableViews(v);
    // An exact match on a name that no line has lists nothing, so the rebuilt 月统计表 is empty and
    // the monthly view shows only its header.
    QVERIFY(v.clickConfirming(v.form.Command1, {{"名称", "=", "没有", "精确"}}));
    QVERIFY(v.clickConfirming(v.form.Command6));
    QCOMPARE(v.gridTexts(), Rows{kMonthlyHeader});
    QCOMPARE(stock::viewState().reportView, stock::kMonthlyView);
}

void TestStockAndMonthlyViews::monthlyViewFault()
{
    ViewsFixture v;
    enableViews(v);
    const Rows listing = v.gridTexts();
    // Clears 金额 on every row the listing wrote into 月统计表.
    stock::warehouse().execute(QStringLiteral("update 月统计表 set 金额=NULL"));
    QVERIFY(v.clickConfirming(v.form.Command6));
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QVERIFY(v.fx.responder.messages[0].text.contains(QStringLiteral("“金额”是空值")));
    QCOMPARE(v.gridTexts(), listing);
    QVERIFY(v.form.MovementViewShown);
}

// Two storekeepers list the same warehouse on a server with different filters: the derived
// tables each rebuilds, as the listing does, are its connection's own, so each reads the rows
// of its own listing, also after the other has rebuilt.
void TestStockAndMonthlyViews::storekeepersListingApartSeeTheirOwnRows()
{
    // Only a server gives each connection its own derived tables.
    if (!WarehouseFixture::onServer())
        QSKIP("a warehouse file has one 库存表 and one 月统计表 for whoever opens it");
    ViewsFixture v;
    v.insertLine({"螺丝", "个", 10, 0, 10, "2026-01-05 00:00:00"});
    v.insertLine({"垫片", "盒", 4, 0, 8, "2026-02-01 00:00:00"});
    v.insertLine({"螺丝", "个", 0, 3, -3, "2026-02-10 00:00:00"});
    // Two connections besides the signed-in window's one.
    const std::unique_ptr<stock::StockDatabase> first = stock::openWarehouse(0);
    const std::unique_ptr<stock::StockDatabase> second = stock::openWarehouse(0);
    // Does what a listing does: read the lines under the filter, group them and write both derived
    // tables; the progress has no parent widget.
    const auto rebuild = [](stock::StockDatabase& database, const QString& filter) {
        stock::ViewProgress progress(nullptr);
        stock::writeDerivedTables(database,
                                  stock::groupListedLines(stock::readListedLines(database, filter, progress)));
    };

    rebuild(*first, QStringLiteral("WHERE 名称='螺丝'"));
    // The second connection rebuilds after the first, so the checks below show that the first
    // connection's rows survived it.
    rebuild(*second, QStringLiteral("WHERE 单位='盒'"));

    // 螺丝: 10 in, 3 out, stock 7, and the -3 line counts as 3 of 出库金额. By month, January nets 10
    // and February -3.
    QCOMPARE(ViewsFixture::tableRows(*first, "库存表"), (Rows{{"螺丝", "个", "10", "3", "10", "3", "7"}}));
    QCOMPARE(ViewsFixture::tableRows(*first, "月统计表"),
             (Rows{{"2026", "1", "10", "0", "10"}, {"2026", "2", "0", "3", "-3"}}));
    // 垫片 is the only line with 单位 '盒': 4 in for 8.
    QCOMPARE(ViewsFixture::tableRows(*second, "库存表"), (Rows{{"垫片", "盒", "4", "0", "8", "0", "8"}}));
    QCOMPARE(ViewsFixture::tableRows(*second, "月统计表"), (Rows{{"2026", "2", "8", "0", "8"}}));
    // The signed-in window's connection listed nothing yet: its tables are still empty.
    QVERIFY(ViewsFixture::tableRows("库存表").isEmpty());
    QVERIFY(ViewsFixture::tableRows("月统计表").isEmpty());
}

QTEST_MAIN(TestStockAndMonthlyViews)
#include "tst_stockandmonthlyviews.moc"
