// 显示入出库单 driven through the main window's real button and the real filter builder: the
// grid read back by dispatch, the derived tables, the buttons and flags, refreshes, faults.
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/viewstate.h"
#include "tests/stock/views/viewsfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <initializer_list>
#include <tuple>

using platform::Variant;
using Rows = QList<QStringList>;

Q_DECLARE_METATYPE(Condition)

namespace {

const QStringList kListingHeader{"编号",     "名称", "单位", "单价", "入库数量",
                                 "出库数量", "金额", "日期", "货商", "备注"};

// Two lines listed, so that every fault case starts from a grid and tables worth keeping.
void listTwoLines(ViewsFixture& v)
{
    v.insertLine({"扳手", "把", 2, 0, 30, "2026-02-01 00:00:00"});
    v.insertLine({"扳手", "把", 0, 1, -15, "2026-02-02 00:00:00"});
    QVERIFY(v.clickConfirming(v.form.Command1));
    QCOMPARE(v.gridTexts().size(), 3);
    QCOMPARE(ViewsFixture::tableRows("库存表"), (Rows{{"扳手", "把", "2", "1", "30", "15", "15"}}));
}

} // namespace

class TestMovementListing : public QObject {
    Q_OBJECT
private slots:
    void listingAndDerivedTables();
    void filteredListingRebuildsFromItsLinesOnly();
    void emptyListing();
    void cancelledFilterChangesNothing();
    void dateFilters_data();
    void dateFilters();
    void textAndNumberFilters_data();
    void textAndNumberFilters();
    void fuzzyFiltersIgnoreTheCaseOfAToZOnly();
    void faultsChangeNothing_data();
    void faultsChangeNothing();
    void damagedLinesStillList();
    void refreshAfterAVoucherLine();
};

void TestMovementListing::listingAndDerivedTables()
{
    ViewsFixture v;
    QVERIFY(!v.form.Command4->isEnabled());
    v.insertLine({"螺丝", "个", 100, 0, 100, "2026-01-05 08:30:00", "00001  ", 1, QString("五金店").leftJustified(40),
                  QString("首批").leftJustified(20)});
    v.insertLine({"螺丝", "盒", 10, 0, 50, "2026-03-02 00:00:00", "00002", 5});
    v.insertLine({"螺丝 ", "个", 50, 0, 50, "2026-01-20 00:00:00"});                     // joins 螺丝/个
    v.insertLine({"螺丝", "个", 0, 30, -30, "2026-01-25 00:00:00", "00001", 1, "    "}); // outbound
    v.insertLine({"垫片", "个", 1, 0, 12.5, "2026-03-03 00:00:00", "00003", 12.5});
    v.insertLine({"垫圈", "个", 1, 0, 13.5, "2026-03-04 00:00:00", "00004", 13.5});
    v.insertLine({"Nut", "个", 2, 0, 2, "2026-01-06 00:00:00", "00005", 1});
    v.insertLine({"nut", "个", 3, 0, 3, "2026-01-07 00:00:00", "00006", 1});

    QVERIFY(v.clickConfirming(v.form.Command1));

    QCOMPARE(v.gridTexts(), (Rows{kListingHeader,
                                  {"00001", "螺丝", "个", "1", "100", "0", "100", "2026/1/5 8:30:00", "五金店", "首批"},
                                  {"00002", "螺丝", "盒", "5", "10", "0", "50", "2026/3/2", "", ""},
                                  {"00001", "螺丝", "个", "1", "50", "0", "50", "2026/1/20", "", ""},
                                  {"00001", "螺丝", "个", "1", "0", "30", "-30", "2026/1/25", "", ""},
                                  {"00003", "垫片", "个", "12.5", "1", "0", "12.5", "2026/3/3", "", ""},
                                  {"00004", "垫圈", "个", "13.5", "1", "0", "13.5", "2026/3/4", "", ""},
                                  {"00005", "Nut", "个", "1", "2", "0", "2", "2026/1/6", "", ""},
                                  {"00006", "nut", "个", "1", "3", "0", "3", "2026/1/7", "", ""}}));
    // Values keep the types they were read with.
    QCOMPARE(v.form.Tabulon1.GetValue(2, 1).type(), Variant::String);
    QCOMPARE(v.form.Tabulon1.GetValue(2, 4).type(), Variant::Currency);
    QCOMPARE(v.form.Tabulon1.GetValue(2, 5).type(), Variant::Single);
    QCOMPARE(v.form.Tabulon1.GetValue(2, 7).type(), Variant::Currency);
    QCOMPARE(v.form.Tabulon1.GetValue(2, 8).type(), Variant::Date);

    // Groups in order of first occurrence; names and units trimmed and compared exactly;
    // 100 + 50 in and 30 out; 12.5 and 13.5 stored as whole numbers, ties to even.
    QCOMPARE(ViewsFixture::tableRows("库存表"), (Rows{{"螺丝", "个", "150", "30", "150", "30", "120"},
                                                      {"螺丝", "盒", "10", "0", "50", "0", "50"},
                                                      {"垫片", "个", "1", "0", "12", "0", "12"},
                                                      {"垫圈", "个", "1", "0", "14", "0", "14"},
                                                      {"Nut", "个", "2", "0", "2", "0", "2"},
                                                      {"nut", "个", "3", "0", "3", "0", "3"}}));
    // January, March, January again: January first, not sorted by date.
    QCOMPARE(ViewsFixture::tableRows("月统计表"),
             (Rows{{"2026", "1", "155", "30", "125"}, {"2026", "3", "76", "0", "76"}}));

    QVERIFY(v.form.MovementViewShown);
    QVERIFY(!v.form.StockViewShown);
    QVERIFY(v.form.Command4->isEnabled());
    QVERIFY(v.form.Command5->isEnabled());
    QVERIFY(v.form.Command6->isEnabled());
    QCOMPARE(stock::viewState().currentView, stock::kMovementsView);
    QCOMPARE(stock::viewState().reportView, stock::kMovementsView);
    QVERIFY(v.fx.responder.messages.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void TestMovementListing::filteredListingRebuildsFromItsLinesOnly()
{
    ViewsFixture v;
    v.insertLine({"螺丝", "个", 100, 0, 100, "2026-01-05 00:00:00"});
    v.insertLine({"螺丝", "盒", 10, 0, 50, "2026-03-02 00:00:00"});
    v.insertLine({"螺丝", "盒", 0, 4, -20, "2026-04-02 00:00:00"});
    QVERIFY(v.clickConfirming(v.form.Command1, {{"单位", "=", "盒"}}));
    QCOMPARE(stock::viewState().filterClause[stock::kMovementsView], QStringLiteral("WHERE 单位='盒'"));
    QCOMPARE(v.gridTexts().size(), 3);
    QCOMPARE(v.gridTexts()[2][5], QStringLiteral("4"));
    QCOMPARE(ViewsFixture::tableRows("库存表"), (Rows{{"螺丝", "盒", "10", "4", "50", "20", "30"}}));
    QCOMPARE(ViewsFixture::tableRows("月统计表"),
             (Rows{{"2026", "3", "50", "0", "50"}, {"2026", "4", "0", "20", "-20"}}));
}

void TestMovementListing::emptyListing()
{
    ViewsFixture v;
    v.insertLine({"螺丝", "个", 100, 0, 100, "2026-01-05 00:00:00"});
    // Rows left from an earlier listing, maybe by an earlier run.
    stock::warehouse().execute(QStringLiteral("insert into 库存表(名称,单位,入库数量,出库数量,入库金额,出库金额,金额) "
                                              "values('旧','个',1,0,1,0,1)"));
    stock::warehouse().execute(
        QStringLiteral("insert into 月统计表(年,月,入库金额,出库金额,金额) values(2020,1,1,0,1)"));

    QVERIFY(v.clickConfirming(v.form.Command1, {{"名称", "=", "没有", "精确"}}));
    QCOMPARE(v.gridTexts(), Rows{kListingHeader});
    QVERIFY(ViewsFixture::tableRows("库存表").isEmpty());
    QVERIFY(ViewsFixture::tableRows("月统计表").isEmpty());
    // Nothing was listed: the view buttons and flags stay as they were.
    QVERIFY(!v.form.Command4->isEnabled());
    QVERIFY(!v.form.Command5->isEnabled());
    QVERIFY(!v.form.Command6->isEnabled());
    QVERIFY(!v.form.MovementViewShown);

    // After a listing with lines, an empty one leaves the buttons enabled.
    QVERIFY(v.clickConfirming(v.form.Command1));
    QVERIFY(v.clickConfirming(v.form.Command4));
    QVERIFY(v.form.StockViewShown);
    QVERIFY(v.clickConfirming(v.form.Command1, {{"名称", "=", "没有", "精确"}}));
    QCOMPARE(v.gridTexts(), Rows{kListingHeader});
    QVERIFY(v.form.Command4->isEnabled() && v.form.Command5->isEnabled() && v.form.Command6->isEnabled());
    QVERIFY(v.form.StockViewShown);
    QVERIFY(!v.form.MovementViewShown);
}

void TestMovementListing::cancelledFilterChangesNothing()
{
    ViewsFixture v;
    listTwoLines(v);
    const ViewsFixture::Snapshot before = v.snapshot();
    const QString filter = stock::viewState().filterClause[stock::kMovementsView];
    v.insertLine({"新", "个", 1, 0, 1, "2026-05-01 00:00:00"});
    QVERIFY(v.clickCancelling(v.form.Command1));
    QVERIFY(v.snapshot() == before);
    QCOMPARE(stock::viewState().filterClause[stock::kMovementsView], filter);
    QVERIFY(v.fx.responder.messages.isEmpty());
}

// clang-format off
void TestMovementListing::dateFilters_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("names");
    // A date in a filter is that day at midnight.
    QTest::newRow("after the last day of a month") << ">" << "2026/1/31" << QStringList{"L2", "L3", "L4", "L5"};
    QTest::newRow("from the first day of a month") << ">=" << "2026/2/1" << QStringList{"L3", "L4", "L5"};
    QTest::newRow("before the first day of a month") << "<" << "2026/2/1" << QStringList{"L1", "L2"};
    QTest::newRow("equal: midnight only") << "=" << "2026/1/31" << QStringList{"L1"};
    QTest::newRow("up to a day: its midnight") << "<=" << "2026/2/28" << QStringList{"L1", "L2", "L3"};
    QTest::newRow("before the next month") << "<" << "2026/03/1" << QStringList{"L1", "L2", "L3", "L4"};
}
// clang-format on

void TestMovementListing::dateFilters()
{
    QFETCH(QString, op);
    QFETCH(QString, date);
    QFETCH(QStringList, names);
    ViewsFixture v;
    v.insertLine({"L1", "个", 1, 0, 1, "2026-01-31 00:00:00"});
    v.insertLine({"L2", "个", 1, 0, 1, "2026-01-31 23:59:59"});
    v.insertLine({"L3", "个", 1, 0, 1, "2026-02-01 00:00:00"});
    v.insertLine({"L4", "个", 1, 0, 1, "2026-02-28 12:00:00"});
    v.insertLine({"L5", "个", 1, 0, 1, "2026-03-01 00:00:00"});
    QVERIFY(v.clickConfirming(v.form.Command1, {{"日期", op, date}}));
    QCOMPARE(stock::viewState().filterClause[stock::kMovementsView], QStringLiteral("WHERE 日期%1#%2#").arg(op, date));
    QStringList listed;
    for (const QStringList& row : v.gridTexts().mid(1))
        listed.append(row[1]);
    QCOMPARE(listed, names);
    QVERIFY(v.fx.responder.messages.isEmpty());
}

// clang-format off
void TestMovementListing::textAndNumberFilters_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QStringList>("names");
    // Exact texts compare every character, case included; a fuzzy text ignores the case of the
    // letters A to Z (see also fuzzyFiltersIgnoreTheCaseOfAToZOnly), and takes % and _ as
    // wildcards and a backslash as itself.
    QTest::newRow("exact: case counts") << Condition{"名称", "=", "Nut", "精确"} << QStringList{"Nut"};
    QTest::newRow("fuzzy: A to Z in any case") << Condition{"名称", "", "nUt", "模糊"}
                                               << QStringList{"Nut", "nut", "NUT 10%"};
    QTest::newRow("fuzzy: % is any text") << Condition{"名称", "", "N%T", "模糊"}
                                          << QStringList{"Nut", "nut", "NUT 10%"};
    QTest::newRow("fuzzy: _ is any one character") << Condition{"名称", "", "a_b", "模糊"}
                                                   << QStringList{"a_b", "axb"};
    QTest::newRow("exact: quote") << Condition{"名称", "=", "O'Neil", "精确"} << QStringList{"O'Neil"};
    QTest::newRow("fuzzy: quote") << Condition{"名称", "", "'n", "模糊"} << QStringList{"O'Neil"};
    QTest::newRow("exact: backslash") << Condition{"名称", "=", "C:\\tmp", "精确"} << QStringList{"C:\\tmp"};
    QTest::newRow("fuzzy: backslash is itself") << Condition{"名称", "", "\\T", "模糊"} << QStringList{"C:\\tmp"};
    QTest::newRow("number: at least") << Condition{"单价", ">=", "5"} << QStringList{"a_b", "螺丝"};
    QTest::newRow("number: equal to a fraction's whole part") << Condition{"单价", "=", "12"} << QStringList{};
    QTest::newRow("number: equal") << Condition{"单价", "=", "5"} << QStringList{"a_b"};
    QTest::newRow("number: quantities below") << Condition{"入库数量", "<", "2"} << QStringList{"NUT 10%", "螺丝"};
}
// clang-format on

void TestMovementListing::textAndNumberFilters()
{
    QFETCH(Condition, condition);
    QFETCH(QStringList, names);
    ViewsFixture v;
    for (const auto& [name, price, quantity] :
         std::initializer_list<std::tuple<QString, double, double>>{{"Nut", 1, 2},
                                                                    {"nut", 1, 3},
                                                                    {"NUT 10%", 2, 1},
                                                                    {"a_b", 5, 2},
                                                                    {"axb", 4, 2},
                                                                    {"O'Neil", 1, 2},
                                                                    {"C:\\tmp", 1, 2},
                                                                    {"C:tmp", 1, 2},
                                                                    {"螺丝", 12.5, 1}})
        v.insertLine({name, "个", quantity, 0, price * quantity, "2026-01-05 00:00:00", "00001", price});
    QVERIFY(v.clickConfirming(v.form.Command1, {condition}));
    QStringList listed;
    for (const QStringList& row : v.gridTexts().mid(1))
        listed.append(row[1]);
    QCOMPARE(listed, names);
    QVERIFY(v.fx.responder.messages.isEmpty());
}

// Also where the server's language knows the case of more letters than A to Z (the Unicode
// root language's, here set on the column 名称), a fuzzy text ignores the case of A to Z only.
void TestMovementListing::fuzzyFiltersIgnoreTheCaseOfAToZOnly()
{
    ViewsFixture v;
    if (WarehouseFixture::onServer()) {
        stock::warehouse().execute(QStringLiteral("drop view 总库存表"));
        stock::warehouse().execute(
            QStringLiteral("alter table 入出库表 alter column 名称 type varchar(255) collate \"und-x-icu\""));
    }
    for (const QString name : {"Nut", "nut", "École", "école", "ＡＢ", "ａｂ", "ΣΑ", "σα"})
        v.insertLine({name, "个", 1, 0, 1, "2026-01-05 00:00:00"});
    const QList<std::pair<QString, QStringList>> filters = {
        {"nUT", {"Nut", "nut"}}, {"éc", {"école"}}, {"ＡＢ", {"ＡＢ"}}, {"σ", {"σα"}}};
    for (const auto& [typed, names] : filters) {
        QVERIFY(v.clickConfirming(v.form.Command1, {{"名称", "", typed, "模糊"}}));
        QStringList listed;
        for (const QStringList& row : v.gridTexts().mid(1))
            listed.append(row[1]);
        QVERIFY2(listed == names, qPrintable(typed + u':' + listed.join(u',')));
    }
}

// clang-format off
void TestMovementListing::faultsChangeNothing_data()
{
    QTest::addColumn<QStringList>("statements"); // run on the warehouse after a good listing, in its dialect
    QTest::addColumn<QString>("filterField");    // a 精确 = condition on this field, if any
    QTest::addColumn<QString>("reason");          // part of the message
    QTest::addColumn<bool>("fails");

    const QString addLine = QStringLiteral(
        "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) "
        "values('00009','新','个',1.0,1.0,0.0,1.0,0.0,1.0,'2026-02-03 00:00:00','','')");
    QTest::newRow("null in a column the listing does not use")
        << QStringList{addLine, "update 入出库表 set 入库金额=NULL where 名称='新'"} << QString() << QString() << false;
    // 入出库表 as another program keeps it, its names allowed to be longer.
    const QStringList longName = WarehouseFixture::onServer()
        ? QStringList{addLine, "drop view 总库存表", "alter table 入出库表 alter column 名称 type varchar(300)",
                      "update 入出库表 set 名称=repeat('长',300) where 名称='新'"}
        : QStringList{addLine, "PRAGMA ignore_check_constraints = 1",
                      "update 入出库表 set 名称=replace(hex(zeroblob(150)),'0','长') where 名称='新'"};
    QTest::newRow("name longer than 库存表 holds")
        << longName << QString() << "入出库表中 ID 为 3 的行的“名称”有 300 个字符，库存表的“名称”最多只能存 255 个字符" << true;
    QTest::newRow("quantity sum beyond a Long")
        << QStringList{addLine, "update 入出库表 set 入库数量=2e9 where 名称 in ('新','扳手')"} << QString()
        << "超出长整数的范围" << true;
    QTest::newRow("filter the engine rejects")
        << QStringList{"alter table 入出库表 drop column 货商"} << "货商" << "货商" << true;
    QTest::newRow("derived tables refuse a row")
        << QStringList{addLine} + refusingTrigger("月统计表", "insert", "月统计表拒绝写入").make
        << QString() << "月统计表拒绝写入" << true;
}
// clang-format on

void TestMovementListing::faultsChangeNothing()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, filterField);
    QFETCH(QString, reason);
    QFETCH(bool, fails);
    ViewsFixture v;
    listTwoLines(v);
    const ViewsFixture::Snapshot before = v.snapshot();
    for (const QString& statement : statements)
        stock::warehouse().execute(statement);

    bool busyDuringMessage = false;
    v.fx.responder.onMessage = [&](const ScriptedResponder::Message&) {
        busyDuringMessage = QApplication::overrideCursor() != nullptr;
    };
    QList<Condition> rows;
    if (!filterField.isEmpty())
        rows.append({filterField, "=", "x", "精确"});
    QVERIFY(v.clickConfirming(v.form.Command1, rows));
    if (!fails) {
        QVERIFY(v.fx.responder.messages.isEmpty());
        QCOMPARE(v.gridTexts().size(), 4);
        return;
    }
    QCOMPARE(v.fx.responder.messages.size(), 1);
    const auto& message = v.fx.responder.messages[0];
    QCOMPARE(message.title, QStringLiteral("错误提示"));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QVERIFY(v.snapshot() == before);
    QCOMPARE(v.fx.programEnds, 0);
    // The message comes with the ordinary cursor, and the busy one does not come back.
    QVERIFY(!busyDuringMessage);
    QVERIFY(!QApplication::overrideCursor());

    // The program goes on: the other views still work from what the tables hold.
    QVERIFY(v.clickConfirming(v.form.Command6));
    QCOMPARE(v.gridTexts().size(), 3);
}

// A warehouse another program wrote: in a file 入出库表 without its checks, 日期 declared
// without a type; on a server 日期 allowed to be NULL. Its lines with NULLs and values that are
// no number or no date still list; the damaged values show empty and count nowhere, one message
// names their lines, and nothing is written.
void TestMovementListing::damagedLinesStillList()
{
    ViewsFixture v;
    const bool onServer = WarehouseFixture::onServer();
    // A server's columns hold values of their kind only: its damaged values are NULLs.
    const QList<const char*> serverStatements = {
        "alter table 入出库表 alter column 日期 drop not null",
        "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) values "
        "('1','扳手','把',15,2,0,30,0,30,'2026-02-01 00:00:00','',''),"
        "('2','扳手','把',10,1,0,10,0,10,NULL,'',''),"
        "('3','扳手','把',NULL,NULL,0,20,0,20,'2026-02-03 00:00:00','',''),"
        "('4',NULL,'把',5,1,0,5,0,5,'2026-03-01 00:00:00',NULL,''),"
        "('5','垫片','个',7,1,0,7,0,7,NULL,'',''),"
        "('6','垫片','个',1,0,1,0,3,-3,'2026-03-02 00:00:00','','')"};
    const QList<const char*> fileStatements = {
        "drop view 总库存表", "drop table 入出库表",
        "create table 入出库表 (ID integer primary key autoincrement, 编号 TEXT(255), 名称 TEXT(255), "
        "单位 TEXT(255), 单价 CURRENCY REAL, 入库数量 SINGLE REAL, 出库数量 SINGLE REAL, 入库金额 CURRENCY REAL, "
        "出库金额 CURRENCY REAL, 金额 CURRENCY REAL, 日期, 备注 TEXT(255), 货商 TEXT(255))",
        "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) values "
        "('1','扳手','把',15,2,0,30,0,30,'2026-02-01 00:00:00','',''),"
        "('2','扳手','把',10,1,0,10,0,10,NULL,'',''),"
        "('3','扳手','把','abc','多',0,20,0,20,'2026-02-03 00:00:00','',''),"
        "('4',NULL,'把',5,1,0,5,0,5,'2026-03-01 00:00:00',NULL,''),"
        "('5','垫片','个',7,1,0,7,0,7,1e300,'',''),"
        "('6','垫片','个',1,0,1,0,3,-3,'2026-03-02 00:00:00','','')"};
    for (const char* statement : onServer ? serverStatements : fileStatements)
        stock::warehouse().execute(QString::fromUtf8(statement));
    // A file is opened again, so that its columns read as this table declares them: 日期 of no kind.
    if (!onServer)
        stock::setWarehouse(std::make_unique<stock::StockDatabase>(v.fx.path(QStringLiteral("ck0.mdb"))));
    const QString dump =
        onServer ? QStringLiteral("select string_agg(t::text, '|' order by t.ID) as 行 from 入出库表 t")
                 : QStringLiteral("select group_concat(quote(ID)||quote(编号)||quote(名称)||quote(单位)||quote(单价)||"
                                  "quote(入库数量)||quote(出库数量)||quote(入库金额)||quote(出库金额)||quote(金额)||"
                                  "quote(日期)||quote(备注)||quote(货商), '|') as 行 from 入出库表");
    const QString before = stock::warehouse().query(dump).field(QStringLiteral("行")).toText();

    QVERIFY(v.clickConfirming(v.form.Command1));
    QCOMPARE(v.gridTexts(), (Rows{kListingHeader,
                                  {"1", "扳手", "把", "15", "2", "0", "30", "2026/2/1", "", ""},
                                  {"2", "扳手", "把", "10", "1", "0", "10", "", "", ""},
                                  {"3", "扳手", "把", "", "", "0", "20", "2026/2/3", "", ""},
                                  {"4", "", "把", "5", "1", "0", "5", "2026/3/1", "", ""},
                                  {"5", "垫片", "个", "7", "1", "0", "7", "", "", ""},
                                  {"6", "垫片", "个", "1", "0", "1", "-3", "2026/3/2", "", ""}}));
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("提示"));
    QVERIFY2(v.fx.responder.messages[0].text.contains(QStringLiteral("入出库表中 ID 为 2、3、4、5 的行")),
             qPrintable(v.fx.responder.messages[0].text));
    // The line without a readable quantity in adds its amount in, not out; the line without a
    // name is in no stock group, the lines without a date in no month.
    QCOMPARE(ViewsFixture::tableRows("库存表"),
             (Rows{{"扳手", "把", "3", "0", "60", "0", "60"}, {"垫片", "个", "1", "1", "7", "3", "4"}}));
    QCOMPARE(ViewsFixture::tableRows("月统计表"), (Rows{{"2026", "2", "50", "0", "50"}, {"2026", "3", "5", "3", "2"}}));
    QVERIFY(v.form.MovementViewShown);
    QVERIFY(v.form.Command4->isEnabled());
    QCOMPARE(stock::warehouse().query(dump).field(QStringLiteral("行")).toText(), before);

    // Every listing says it again: the lines stay as they are.
    v.fx.responder.messages.clear();
    QVERIFY(v.clickConfirming(v.form.Command1, {{"名称", "=", "扳手", "精确"}}));
    QCOMPARE(v.gridTexts().size(), 4);
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QVERIFY(v.fx.responder.messages[0].text.contains(QStringLiteral("ID 为 2、3 的行")));
}

void TestMovementListing::refreshAfterAVoucherLine()
{
    ViewsFixture v;
    listTwoLines(v);

    // The listing is shown: it runs again, filter builder first, and counts the new line.
    v.insertLine({"扳手", "把", 5, 0, 75, "2026-02-03 00:00:00"});
    QVERIFY(ViewsFixture::confirming([&] { v.form.RefreshView(); }));
    QCOMPARE(v.gridTexts().size(), 4);
    QCOMPARE(ViewsFixture::tableRows("库存表"), (Rows{{"扳手", "把", "7", "1", "105", "15", "90"}}));

    // The stock view is shown: it runs again from 库存表, which does not count a newer line.
    QVERIFY(v.clickConfirming(v.form.Command4));
    const Rows stockGrid = v.gridTexts();
    v.insertLine({"扳手", "把", 9, 0, 90, "2026-02-04 00:00:00"});
    QVERIFY(ViewsFixture::confirming([&] { v.form.RefreshView(); }));
    QVERIFY(v.form.StockViewShown);
    QCOMPARE(v.gridTexts(), stockGrid);

    // The monthly view is shown: nothing runs.
    QVERIFY(v.clickConfirming(v.form.Command6));
    const Rows monthlyGrid = v.gridTexts();
    bool shown = false;
    ifModalShownWithin(100, [&shown](QWidget* modal) {
        shown = true;
        modal->close();
    });
    v.form.RefreshView();
    QTest::qWait(150); // let the guard above give up
    QVERIFY(!shown);
    QCOMPARE(v.gridTexts(), monthlyGrid);
}

QTEST_MAIN(TestMovementListing)
#include "tst_movementlisting.moc"
