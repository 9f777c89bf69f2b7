/*
 * Exercises the warehouse database layer against whichever engine WarehouseFixture selects: a
 * SQLite file copied from the template ck.mdb, or a schema on a PostgreSQL server. Each test
 * creates a fixture, opens warehouse 0 through stock::openWarehouse, and drives StockDatabase's
 * execute, query, queryFiltered and Transaction, reading results back through Cursor and Variant.
 * Tests that only make sense on one engine skip themselves with SKIP_ON_SERVER or QSKIP. The
 * checks cover the template's contents and schema, the kinds and stored forms of values, error
 * reasons, cursor rules, the stock totals view, translation of #date# literals, all-or-nothing
 * transactions, reconnection, and the process-wide warehouse set by setWarehouse.
 */
#include "stock/database/filtertext.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousefiles.h"
#include "stock/rules/passworddigest.h"
#include "tests/stock/warehousefixture.h"
#include "tests/support/filecontents.h"

#include "tests/support/privateserver.h"

#include <QFile>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <thread>

using platform::Variant;
using stock::Cursor;
using stock::DatabaseError;
using stock::StockDatabase;

namespace {

// A fresh warehouse 0 made from the template, opened: a file, or a schema on the server.
std::unique_ptr<StockDatabase> openWarehouse0()
{
    // On a file run, ck0.mdb is created from ck.mdb when it is missing, as
    // newWarehouseIsACopyOfTheTemplate checks. On a server run, the warehouse is schema ck0, as
    // schemaObjects shows.
    return stock::openWarehouse(0);
}

// Skips the rest of a test that checks what only a warehouse file has.
#define SKIP_ON_SERVER(why)                                                                                            \
    if (WarehouseFixture::onServer())                                                                                  \
    QSKIP(why)

// A civil date and time, as the warehouse reads them back.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // The value is built in UTC, so QCOMPARE against toDateTime does not depend on the machine's
    // time zone.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// The twelve placeholders match addMovement's value list position by position.
const QString kInsertMovement =
    QStringLiteral("insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) "
                   "values(?,?,?,?,?,?,?,?,?,?,?,?)");

// One movement line: inbound when `in` > 0, else outbound of `out`; amounts in 1/10000.
void addMovement(StockDatabase& db, const QString& name, const QString& unit, float in, float out, std::int64_t amount,
                 const QDateTime& date)
{
    // The unit price is always currency 10000, that is 1.0000. For example, an outbound line of 4
    // with amount 400000 stores 入库金额 0, 出库金额 400000 and 金额 -400000.
    const bool inbound = in > 0;
    db.execute(kInsertMovement, {QStringLiteral("00001"), name, unit, Variant::currency(10000), Variant(in),
                                 Variant(out), Variant::currency(inbound ? amount : 0),
                                 Variant::currency(inbound ? 0 : amount), Variant::currency(inbound ? amount : -amount),
                                 Variant::fromDateTime(date), QStringLiteral("备注"), QStringLiteral("货商")});
}

// The cursor is taken by value and walked to eof, so callers pass a fresh query result or move
// their own cursor in.
QStringList names(Cursor cursor, const QString& column)
{
    QStringList out;
    for (; !cursor.eof(); cursor.moveNext())
        out.append(cursor.field(column).toText());
    return out;
}

} // namespace

class TestStockDatabase : public QObject {
    Q_OBJECT
private slots:
    void newWarehouseIsACopyOfTheTemplate();
    void templateContents();
    void schemaObjects();
    void columnsReadBackAsTheirKinds();
    void storedForms();
    void textsAreStoredExactly_data();
    void textsAreStoredExactly();
    void engineRefusesValuesItsColumnCannotHold_data();
    void engineRefusesValuesItsColumnCannotHold();
    void engineErrorsCarryTheReason();
    void cursorMovement();
    void stockTotalsView();
    void dateLiteralsAreTranslated_data();
    void dateLiteralsAreTranslated();
    void badDateLiteralsAreRefused_data();
    void badDateLiteralsAreRefused();
    void filteredQuery();
    void transactionIsAllOrNothing();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void missingTemplateCreatesNothing();
    void warehouseConnection();
    void earlierWarehouseGetsTheStockCheckIndex();
    void lostServerConnectionIsMadeAgain();
    void newWarehouseChosenTwiceAtOnceIsMadeOnce();
};

void TestStockDatabase::newWarehouseIsACopyOfTheTemplate()
{
    SKIP_ON_SERVER("a warehouse on a server is no copy of the template file");
    WarehouseFixture fx;
    const QByteArray original = readFile(fx.path(QStringLiteral("ck.mdb")));
    QVERIFY(!QFile::exists(fx.path(QStringLiteral("ck0.mdb"))));
    // The first call copies the template byte for byte, so ck0.mdb equals ck.mdb before anything
    // is written to it.
    stock::ensureWarehouseFile(0);
    QCOMPARE(readFile(fx.path(QStringLiteral("ck0.mdb"))), original);
    {
        StockDatabase db(stock::warehousePath(0));
        db.execute(QStringLiteral("insert into 单位(单位) values(?)"), {QStringLiteral("箱")});
    }
    // Writing to ck0.mdb leaves the template untouched.
    QCOMPARE(readFile(fx.path(QStringLiteral("ck.mdb"))), original);
    // An existing warehouse is never replaced.
    const QByteArray used = readFile(fx.path(QStringLiteral("ck0.mdb")));
    QVERIFY(used != original);
    // A second call finds ck0.mdb and keeps its used contents.
    stock::ensureWarehouseFile(0);
    QCOMPARE(readFile(fx.path(QStringLiteral("ck0.mdb"))), used);
    // No other file is left in the folder by either call.
    QCOMPARE(fx.files(), (QStringList{QStringLiteral("ck.mdb"), QStringLiteral("ck0.mdb")}));

    // Names follow ck<n>.mdb in the fixture's folder, for any number of digits.
    QCOMPARE(stock::warehousePath(7), fx.path(QStringLiteral("ck7.mdb")));
    QCOMPARE(stock::warehouseFileName(12), QStringLiteral("ck12.mdb"));
}

void TestStockDatabase::templateContents()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();

    // The template holds exactly one account, admin. Its 密码 column equals the PasswordDigest of
    // the fixture's default password rather than the password itself.
    Cursor account = db->query(QStringLiteral("select * from 账号"));
    QVERIFY(!account.eof());
    QCOMPARE(account.field(QStringLiteral("用户")).toText(), QStringLiteral("admin"));
    QCOMPARE(account.field(QStringLiteral("密码")).toText(),
             stock::PasswordDigest(WarehouseFixture::defaultPassword()));
    account.moveNext();
    QVERIFY(account.eof());

    // The counter table holds one Long row with the value 0.
    Cursor counter = db->query(QStringLiteral("select * from 编号"));
    QVERIFY(!counter.eof());
    QCOMPARE(counter.field(QStringLiteral("编号")).type(), Variant::Long);
    QCOMPARE(counter.field(QStringLiteral("编号")).toInt32(), 0);
    counter.moveNext();
    QVERIFY(counter.eof());

    // Every other table, and the view, starts empty. An empty result is at both bof and eof.
    for (const char* table : {"入出库表", "库存表", "月统计表", "名称表", "单位", "货商", "总库存表"}) {
        Cursor empty = db->query(QStringLiteral("select * from ") + QString::fromUtf8(table));
        QVERIFY2(empty.eof() && empty.bof(), table);
    }
}

void TestStockDatabase::schemaObjects()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    if (WarehouseFixture::onServer()) {
        // The warehouse's own schema, and the derived tables of this connection only.
        Cursor objects = db->query(
            QStringLiteral("select case when table_type = 'VIEW' then 'view ' when table_schema = 'ck0' then 'table ' "
                           "else 'temporary ' end || table_name as 对象 from information_schema.tables "
                           "where table_schema = 'ck0' or table_schema = (select nspname from pg_namespace "
                           "where oid = pg_my_temp_schema())"));
        QStringList actual = names(std::move(objects), QStringLiteral("对象"));
        std::sort(actual.begin(), actual.end());
        // On the server, 库存表 and 月统计表 must be temporary tables and 总库存表 a view. The rest are
        // ordinary tables in ck0.
        QStringList expected = {
            QStringLiteral("table 入出库表"),   QStringLiteral("table 单位"),         QStringLiteral("table 名称表"),
            QStringLiteral("table 编号"),       QStringLiteral("table 账号"),         QStringLiteral("table 货商"),
            QStringLiteral("temporary 库存表"), QStringLiteral("temporary 月统计表"), QStringLiteral("view 总库存表"),
        };
        std::sort(expected.begin(), expected.end());
        QCOMPARE(actual, expected);
        return;
    }
    // SQLite's own sqlite_ objects are left out. Each line joins type, name and owning table.
    Cursor objects =
        db->query(QStringLiteral("select type || ' ' || name || ' ' || tbl_name as 对象 from sqlite_master "
                                 "where name not like 'sqlite_%' order by type, name"));
    // The expected list includes the index 入出库表_名称_单位. earlierWarehouseGetsTheStockCheckIndex
    // drops it and expects opening to restore it.
    QStringList expected = {
        QStringLiteral("index 入出库表_ID 入出库表"),
        QStringLiteral("index 单位_ID 单位"),
        QStringLiteral("index 名称表_ID 名称表"),
        QStringLiteral("index 货商_ID 货商"),
        QStringLiteral("index 入出库表_名称_单位 入出库表"),
        QStringLiteral("table 入出库表 入出库表"),
        QStringLiteral("table 单位 单位"),
        QStringLiteral("table 名称表 名称表"),
        QStringLiteral("table 库存表 库存表"),
        QStringLiteral("table 月统计表 月统计表"),
        QStringLiteral("table 编号 编号"),
        QStringLiteral("table 账号 账号"),
        QStringLiteral("table 货商 货商"),
        QStringLiteral("view 总库存表 总库存表"),
    };
    std::sort(expected.begin(), expected.end());
    QStringList actual = names(std::move(objects), QStringLiteral("对象"));
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, expected);
}

void TestStockDatabase::columnsReadBackAsTheirKinds()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    // 2.5 units in, with an amount of 25000, that is 2.5000 in currency.
    addMovement(*db, QStringLiteral("螺丝"), QStringLiteral("个"), 2.5f, 0, 25000, at(2024, 1, 5, 13, 4, 5));
    // 库存表 and 月统计表 are given plain 32-bit integers. Their columns read back as Long, unlike the
    // Currency amounts of 入出库表.
    db->execute(
        QStringLiteral("insert into 库存表(名称,单位,入库数量,出库数量,入库金额,出库金额,金额) values(?,?,?,?,?,?,?)"),
        {QStringLiteral("螺丝"), QStringLiteral("个"), std::int32_t(3), std::int32_t(1), std::int32_t(30),
         std::int32_t(10), std::int32_t(20)});
    db->execute(QStringLiteral("insert into 月统计表(年,月,入库金额,出库金额,金额) values(?,?,?,?,?)"),
                {std::int32_t(2024), std::int32_t(1), std::int32_t(30), std::int32_t(10), std::int32_t(20)});

    struct Expect {
        const char* table;
        const char* column;
        Variant::Type type;
    };
    // These are the kinds each column must read back as: quantities in 入出库表 are Single, prices and
    // amounts Currency, dates Date, and totals in 库存表 and 月统计表 Long.
    const Expect expected[] = {
        {"入出库表", "ID", Variant::Long},           {"入出库表", "编号", Variant::String},
        {"入出库表", "名称", Variant::String},       {"入出库表", "单位", Variant::String},
        {"入出库表", "单价", Variant::Currency},     {"入出库表", "入库数量", Variant::Single},
        {"入出库表", "出库数量", Variant::Single},   {"入出库表", "入库金额", Variant::Currency},
        {"入出库表", "出库金额", Variant::Currency}, {"入出库表", "金额", Variant::Currency},
        {"入出库表", "日期", Variant::Date},         {"入出库表", "备注", Variant::String},
        {"入出库表", "货商", Variant::String},       {"库存表", "入库数量", Variant::Long},
        {"库存表", "金额", Variant::Long},           {"月统计表", "年", Variant::Long},
        {"月统计表", "出库金额", Variant::Long},     {"账号", "密码", Variant::String},
    };
    for (const Expect& e : expected) {
        Cursor c = db->query(QStringLiteral("select * from ") + QString::fromUtf8(e.table));
        QVERIFY(!c.eof());
        const Variant v = c.field(QString::fromUtf8(e.column));
        // On failure, the message shows the table, the column and the numeric type it did have.
        QVERIFY2(v.type() == e.type, qPrintable(QStringLiteral("%1.%2 has type %3")
                                                    .arg(QString::fromUtf8(e.table), QString::fromUtf8(e.column))
                                                    .arg(int(v.type()))));
    }

    Cursor line = db->query(QStringLiteral("select * from 入出库表"));
    QCOMPARE(line.field(QStringLiteral("入库数量")).toDouble(), 2.5);
    QCOMPARE(line.field(QStringLiteral("出库数量")).toDouble(), 0.0);
    QCOMPARE(line.field(QStringLiteral("入库金额")).toCurrency(), std::int64_t(25000));
    QCOMPARE(line.field(QStringLiteral("金额")).toCurrency(), std::int64_t(25000));
    QCOMPARE(line.field(QStringLiteral("日期")).toDateTime(), at(2024, 1, 5, 13, 4, 5));
    // Column names are not case-sensitive.
    QCOMPARE(line.field(QStringLiteral("id")).toInt32(), 1);

    // NULL in any kind of column reads as Null; a date can be NULL only in a file whose checks
    // were passed over.
    if (WarehouseFixture::onServer()) {
        db->execute(QStringLiteral("insert into 入出库表(名称,日期) values(?,?)"),
                    {QStringLiteral("空"), Variant::fromDateTime(at(2024, 1, 5))});
    } else {
        db->execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
        db->execute(QStringLiteral("insert into 入出库表(名称) values(?)"), {QStringLiteral("空")});
    }
    Cursor nulls = db->query(QStringLiteral("select * from 入出库表 where 名称=?"), {QStringLiteral("空")});
    for (const char* column : {"编号", "单价", "入库数量", "出库金额"})
        QVERIFY2(nulls.field(QString::fromUtf8(column)).isNull(), column);
    // The date is null only on a file run, where it was left out. On the server it was given.
    QCOMPARE(nulls.field(QStringLiteral("日期")).isNull(), !WarehouseFixture::onServer());
}

void TestStockDatabase::storedForms()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    // The price 123457 means 12.3457 and the amount -5 means -0.0005. The empty texts test that ''
    // is not turned into NULL.
    db->execute(kInsertMovement,
                {QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("u"), Variant::currency(123457),
                 Variant(1.1f), Variant(0.0f), Variant::currency(0), Variant::currency(0), Variant::currency(-5),
                 Variant::fromDateTime(at(2007, 12, 1, 9, 5, 0)), QString(), QString()});
    // Computed columns show what the engine keeps.
    Cursor raw = db->query(QStringLiteral("select 单价 + 0 as 单价值, 入库数量 + 0 as 数量值, 金额 + 0 as 金额值, "
                                          "日期 || '' as 日期文本 from 入出库表"));
    // Adding 0 makes the engine return the stored number itself. Currency is kept as the decimal
    // 12.3457, not as the integer 123457.
    QCOMPARE(raw.field(QStringLiteral("单价值")).toDouble(), 12.3457);
    // The quantity is stored as the float 1.1f widened to double, which is not the same double as
    // 1.1, so the cast is needed.
    QCOMPARE(raw.field(QStringLiteral("数量值")).toDouble(), static_cast<double>(1.1f));
    QCOMPARE(raw.field(QStringLiteral("金额值")).toDouble(), -0.0005);
    // The date is kept as text in the form yyyy-MM-dd hh:mm:ss, seconds included.
    QCOMPARE(raw.field(QStringLiteral("日期文本")).toText(), QStringLiteral("2007-12-01 09:05:00"));
    // typeof is SQLite's. On a file, the date is stored as text and the price as a real number.
    if (!WarehouseFixture::onServer()) {
        Cursor types =
            db->query(QStringLiteral("select typeof(日期) as 日期类型, typeof(单价) as 单价类型 from 入出库表"));
        QCOMPARE(types.field(QStringLiteral("日期类型")).toText(), QStringLiteral("text"));
        QCOMPARE(types.field(QStringLiteral("单价类型")).toText(), QStringLiteral("real"));
    }

    Cursor typed = db->query(QStringLiteral("select * from 入出库表"));
    QCOMPARE(typed.field(QStringLiteral("单价")).toCurrency(), std::int64_t(123457));
    QVERIFY(typed.field(QStringLiteral("入库数量")).sameAs(Variant(1.1f)));
    QCOMPARE(typed.field(QStringLiteral("金额")).toCurrency(), std::int64_t(-5));
    // An empty text stays an empty text: it does not turn into NULL.
    QVERIFY(typed.field(QStringLiteral("备注")).sameAs(Variant(QStringLiteral(""))));
}

void TestStockDatabase::textsAreStoredExactly_data()
{
    QTest::addColumn<QString>("text");
    // Each row probes a different quoting hazard: apostrophes, statement-like text, LIKE
    // wildcards, quotes and backslashes, characters outside the basic plane, the #date# form that
    // filters translate, placeholder marks, and surrounding blanks.
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien's");
    QTest::newRow("statement-like") << QStringLiteral("x'); delete from 名称表; --");
    QTest::newRow("percent and underscore") << QStringLiteral("100%_off");
    QTest::newRow("double quotes and backslash") << QStringLiteral("\"a\\b\"");
    QTest::newRow("chinese") << QStringLiteral("十字螺丝刀");
    QTest::newRow("beyond the basic plane") << QStringLiteral("𠀋😀é");
    QTest::newRow("date-like") << QStringLiteral("#2007/12/1#");
    QTest::newRow("placeholder-like") << QStringLiteral("? :a @b $c");
    QTest::newRow("surrounding blanks") << QStringLiteral("  a  ");
}

void TestStockDatabase::textsAreStoredExactly()
{
    QFETCH(QString, text);
    WarehouseFixture fx;
    auto db = openWarehouse0();
    // The text is bound as a parameter in two columns. The second row makes any match against the
    // wrong row show up.
    db->execute(QStringLiteral("insert into 名称表(编号,名称,编码) values(?,?,?)"),
                {QStringLiteral("00001"), text, text});
    db->execute(QStringLiteral("insert into 名称表(编号,名称,编码) values(?,?,?)"),
                {QStringLiteral("00002"), QStringLiteral("other"), QStringLiteral("other")});
    Cursor byName = db->query(QStringLiteral("select * from 名称表 where 名称=?"), {text});
    QVERIFY(!byName.eof());
    QCOMPARE(byName.field(QStringLiteral("名称")).toText(), text);
    QCOMPARE(byName.field(QStringLiteral("编码")).toText(), text);
    QCOMPARE(byName.field(QStringLiteral("编号")).toText(), QStringLiteral("00001"));
    byName.moveNext();
    QVERIFY(byName.eof());

    // The text is wrapped in % for like, so any % or _ inside it acts as a wildcard. The first row
    // must still be found.
    Cursor byCode = db->query(QStringLiteral("select * from 名称表 where 编码 like ?"), {u'%' + text + u'%'});
    QVERIFY(!byCode.eof());
    QCOMPARE(byCode.field(QStringLiteral("名称")).toText(), text);

    // The account table has one row, so the password column read back is that row's.
    db->execute(QStringLiteral("update  账号 set 密码=?"), {text});
    QCOMPARE(db->query(QStringLiteral("select * from 账号")).field(QStringLiteral("密码")).toText(), text);
}

void TestStockDatabase::engineRefusesValuesItsColumnCannotHold_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Variant>("value");
    // Each row is a value its column must refuse: a date in slash form, a line with no date, a
    // date number far past year 9999, letters for an amount, a fraction for a whole-number column,
    // 256 characters for a text column, and an object.
    QTest::newRow("date as slash text") << QStringLiteral("insert into 入出库表(日期) values(?)")
                                        << Variant(QStringLiteral("2007/12/1"));
    QTest::newRow("a line without a date")
        << QStringLiteral("insert into 入出库表(名称) values(?)") << Variant(QStringLiteral("螺丝"));
    QTest::newRow("a date beyond 9999") << QStringLiteral("insert into 入出库表(日期) values(?)")
                                        << Variant::date(1e300);
    QTest::newRow("letters as an amount")
        << QStringLiteral("insert into 入出库表(单价) values(?)") << Variant(QStringLiteral("abc"));
    QTest::newRow("fraction as a whole number")
        << QStringLiteral("insert into 库存表(入库数量) values(?)") << Variant(2.5);
    QTest::newRow("text over 255 characters")
        << QStringLiteral("insert into 单位(单位) values(?)") << Variant(QString(256, u'箱'));
    QTest::newRow("an object") << QStringLiteral("insert into 单位(单位) values(?)") << Variant(platform::Font{});
}

void TestStockDatabase::engineRefusesValuesItsColumnCannotHold()
{
    QFETCH(QString, sql);
    QFETCH(Variant, value);
    // A server's date column reads a date written so as the date it is.
    if (WarehouseFixture::onServer() && QByteArray(QTest::currentDataTag()) == "date as slash text")
        QSKIP("a file keeps dates as text of one form only");
    WarehouseFixture fx;
    auto db = openWarehouse0();
    // Each insert must throw and leave 入出库表, 库存表 and 单位 empty, so no partial row was kept.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db->execute(sql, {value}));
    QVERIFY(db->query(QStringLiteral("select * from 入出库表")).eof());
    QVERIFY(db->query(QStringLiteral("select * from 库存表")).eof());
    QVERIFY(db->query(QStringLiteral("select * from 单位")).eof());
}

void TestStockDatabase::engineErrorsCarryTheReason()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    try {
        db->execute(QStringLiteral("insert into 不存在的表(a) values(?)"), {QStringLiteral("x")});
        QFAIL("the statement was accepted");
    } catch (const DatabaseError& e) {
        // The reason carries the engine's own message, which differs between SQLite and
        // PostgreSQL.
        const QString reason = WarehouseFixture::onServer() ? QStringLiteral("relation \"不存在的表\" does not exist")
                                                            : QStringLiteral("no such table: 不存在的表");
        QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
    }
    try {
        db->query(QStringLiteral("select * from 账号 where 没有的列=?"), {QStringLiteral("x")});
        QFAIL("the query was accepted");
    } catch (const DatabaseError& e) {
        const QString reason = WarehouseFixture::onServer() ? QStringLiteral("column \"没有的列\" does not exist")
                                                            : QStringLiteral("no such column: 没有的列");
        QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
    }
    // Values and placeholders must match.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db->execute(QStringLiteral("insert into 单位(单位) values(?)"), {}));
    // The connection stays usable after a failure.
    db->execute(QStringLiteral("insert into 单位(单位) values(?)"), {QStringLiteral("个")});
    // After three failed statements, the insert of 个 succeeds, and it is the only row in 单位.
    QCOMPARE(names(db->query(QStringLiteral("select * from 单位")), QStringLiteral("单位")),
             QStringList{QStringLiteral("个")});
}

void TestStockDatabase::cursorMovement()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    for (const char* unit : {"个", "箱", "包"})
        db->execute(QStringLiteral("insert into 单位(单位) values(?)"), {QString::fromUtf8(unit)});

    // The query has no order by. The test relies on rows coming back in insertion order.
    Cursor c = db->query(QStringLiteral("select * from 单位"));
    QVERIFY(!c.eof());
    QVERIFY(!c.bof());
    QCOMPARE(c.field(QStringLiteral("单位")).toText(), QStringLiteral("个"));
    c.moveNext();
    QCOMPARE(c.field(QStringLiteral("单位")).toText(), QStringLiteral("箱"));
    c.moveNext();
    c.moveNext();
    QVERIFY(c.eof());
    QVERIFY(!c.bof());
    // At eof, moveNext and field throw DatabaseError instead of returning Null. bof stays false
    // once rows have been passed.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, c.moveNext());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, c.field(QStringLiteral("单位")));

    // MoveFirst walks the rows again, and sees rows written since.
    db->execute(QStringLiteral("insert into 单位(单位) values(?)"), {QStringLiteral("米")});
    c.moveFirst();
    QCOMPARE(names(std::move(c), QStringLiteral("单位")),
             (QStringList{QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("包"), QStringLiteral("米")}));

    Cursor d = db->query(QStringLiteral("select * from 单位"));
    // An unknown column throws. After close, even eof() throws.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, d.field(QStringLiteral("没有的列")));
    d.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, d.eof());

    // A cursor left open does not outlive the connection's use.
    Cursor e = db->query(QStringLiteral("select * from 单位"));
    // Closing the database makes an open cursor and any new query throw.
    db->close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, e.field(QStringLiteral("单位")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db->query(QStringLiteral("select * from 单位")));

    // A cursor that outlived its database can still be dropped or replaced safely.
    auto first = openWarehouse0();
    Cursor kept = first->query(QStringLiteral("select * from 单位"));
    // `first` is destroyed while `kept` still holds its result. Assigning a new result to `kept`
    // must let go of the old one.
    first.reset();
    auto second = openWarehouse0();
    kept = second->query(QStringLiteral("select * from 账号"));
    QCOMPARE(kept.field(QStringLiteral("用户")).toText(), QStringLiteral("admin"));
}

void TestStockDatabase::stockTotalsView()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    const QString screw = QStringLiteral("螺丝"), nut = QStringLiteral("螺母");
    const QString piece = QStringLiteral("个"), box = QStringLiteral("箱");
    // For 螺丝 in 个: 10.5 in and 4 out, with amounts 1000000 in and 400000 out, so the net total is
    // 600000. 螺丝 in 箱 and 螺母 in 个 form separate rows.
    addMovement(*db, screw, piece, 10.5f, 0, 1000000, at(2024, 1, 1));
    addMovement(*db, screw, piece, 0, 4, 400000, at(2024, 1, 2));
    addMovement(*db, screw, box, 2, 0, 50000, at(2024, 1, 3));
    addMovement(*db, nut, piece, 7, 0, 1234, at(2024, 1, 4));

    Cursor c = db->query(QStringLiteral("select * from 总库存表 where 名称=? and 单位=?"), {screw, piece});
    QVERIFY(!c.eof());
    QCOMPARE(c.field(QStringLiteral("名称")).toText(), screw);
    QCOMPARE(c.field(QStringLiteral("单位")).toText(), piece);
    const Variant in = c.field(QStringLiteral("入库数量之合计"));
    // The quantity sums read back as Double, although the column is Single. The amount sums read
    // back as Currency.
    QCOMPARE(in.type(), Variant::Double);
    QCOMPARE(in.toDouble(), 10.5);
    QCOMPARE(c.field(QStringLiteral("出库数量之合计")).toDouble(), 4.0);
    const Variant inAmount = c.field(QStringLiteral("入库金额之合计"));
    QCOMPARE(inAmount.type(), Variant::Currency);
    QCOMPARE(inAmount.toCurrency(), std::int64_t(1000000));
    QCOMPARE(c.field(QStringLiteral("出库金额之合计")).toCurrency(), std::int64_t(400000));
    QCOMPARE(c.field(QStringLiteral("金额之合计")).toCurrency(), std::int64_t(600000));
    c.moveNext();
    QVERIFY(c.eof());

    // One row per pair of name and unit.
    Cursor all = db->query(QStringLiteral("select * from 总库存表"));
    int rows = 0;
    for (; !all.eof(); all.moveNext())
        ++rows;
    // The three pairs of name and unit give three rows.
    QCOMPARE(rows, 3);
}

void TestStockDatabase::dateLiteralsAreTranslated_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("translated");
    // An empty filter translates to an empty text, not to an error.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no dates") << QStringLiteral("WHERE 单价>=5") << QStringLiteral("WHERE 单价>=5");
    // #y/m/d# becomes a quoted 'yyyy-MM-dd hh:mm:ss', with month and day zero-padded and 00:00:00
    // when no time is given. 13:05 gains :00 seconds.
    QTest::newRow("one date") << QStringLiteral("WHERE 日期>#2007/12/1#")
                              << QStringLiteral("WHERE 日期>'2007-12-01 00:00:00'");
    QTest::newRow("two dates") << QStringLiteral("WHERE 日期>=#2008/2/29# AND 日期<#2008/03/01#")
                               << QStringLiteral("WHERE 日期>='2008-02-29 00:00:00' AND 日期<'2008-03-01 00:00:00'");
    QTest::newRow("with time") << QStringLiteral("WHERE 日期=#2007/1/01 13:05#")
                               << QStringLiteral("WHERE 日期='2007-01-01 13:05:00'");
    // Short years are widened: 26 gives 2026, 99 gives 1999 and 1 gives 2001.
    QTest::newRow("short years") << QStringLiteral("WHERE 日期>#26/1/31# AND 日期<=#99/12/31# OR 日期=#1/1/1#")
                                 << QStringLiteral("WHERE 日期>'2026-01-31 00:00:00' AND 日期<='1999-12-31 00:00:00' "
                                                   "OR 日期='2001-01-01 00:00:00'");
    // Text in single or double quotes is passed over untouched. A doubled '' keeps the literal
    // open, so #1# inside it stays, while the date after it is translated.
    QTest::newRow("inside a text value") << QStringLiteral("WHERE 名称='#2007/12/1#'")
                                         << QStringLiteral("WHERE 名称='#2007/12/1#'");
    QTest::newRow("doubled quote, then a date")
        << QStringLiteral("WHERE 备注 like '%it''s #1#%' OR 日期<#2007/12/1#")
        << QStringLiteral("WHERE 备注 like '%it''s #1#%' OR 日期<'2007-12-01 00:00:00'");
    QTest::newRow("double-quoted text") << QStringLiteral("WHERE 备注=\"#x#\"") << QStringLiteral("WHERE 备注=\"#x#\"");
}

void TestStockDatabase::dateLiteralsAreTranslated()
{
    QFETCH(QString, filter);
    QFETCH(QString, translated);
    QCOMPARE(stock::translateDateLiterals(filter), translated);
}

void TestStockDatabase::badDateLiteralsAreRefused_data()
{
    QTest::addColumn<QString>("filter");
    // Each filter must throw: month 13, a three-digit year, year zero, an unclosed #, a non-date
    // between marks, and a lone # mark.
    QTest::newRow("month 13") << QStringLiteral("WHERE 日期>#2007/13/1#");
    QTest::newRow("three-digit year") << QStringLiteral("WHERE 日期>#026/1/1#");
    QTest::newRow("year zero") << QStringLiteral("WHERE 日期>#0000/1/1#");
    QTest::newRow("not closed") << QStringLiteral("WHERE 日期>#2007/12/1");
    QTest::newRow("not a date") << QStringLiteral("WHERE 日期>#abc#");
    QTest::newRow("lone mark") << QStringLiteral("WHERE 单价># 5");
}

void TestStockDatabase::badDateLiteralsAreRefused()
{
    QFETCH(QString, filter);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, stock::translateDateLiterals(filter));
}

void TestStockDatabase::filteredQuery()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    // Line a is one second before 1 December and line b exactly at midnight. A date literal means
    // midnight, so > excludes b and = matches only b.
    addMovement(*db, QStringLiteral("a"), QStringLiteral("个"), 1, 0, 10000, at(2007, 11, 30, 23, 59, 59));
    addMovement(*db, QStringLiteral("b"), QStringLiteral("个"), 1, 0, 10000, at(2007, 12, 1));
    addMovement(*db, QStringLiteral("it's"), QStringLiteral("个"), 1, 0, 10000, at(2007, 12, 2, 8, 0, 0));
    addMovement(*db, QStringLiteral("d"), QStringLiteral("个"), 1, 0, 10000, at(2008, 1, 1));

    const QString select = QStringLiteral("select * from 入出库表 ");
    const QString order = QStringLiteral(" order by id asc");
    QCOMPARE(names(db->queryFiltered(select, QStringLiteral("WHERE 日期>#2007/12/1#"), order), QStringLiteral("名称")),
             (QStringList{QStringLiteral("it's"), QStringLiteral("d")}));
    QCOMPARE(names(db->queryFiltered(select, QStringLiteral("WHERE 日期=#2007/12/1#"), order), QStringLiteral("名称")),
             QStringList{QStringLiteral("b")});
    // The filter mixes a translated date with a doubled quote inside a text value, giving a and
    // it's.
    QCOMPARE(names(db->queryFiltered(select, QStringLiteral("WHERE 日期<#2007/12/1# OR 名称='it''s'"), order),
                   QStringLiteral("名称")),
             (QStringList{QStringLiteral("a"), QStringLiteral("it's")}));
    QCOMPARE(names(db->queryFiltered(select, QString(), order), QStringLiteral("名称")).size(), 4);
    // A filter with an unclosed quote must throw rather than run.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db->queryFiltered(select, QStringLiteral("WHERE 名称='x"), order));
}

void TestStockDatabase::transactionIsAllOrNothing()
{
    WarehouseFixture fx;
    auto db = openWarehouse0();
    const QString insert = QStringLiteral("insert into 名称表(编号,名称,编码) values(?,?,?)");
    db->execute(insert, {QStringLiteral("00001"), QStringLiteral("螺丝"), QStringLiteral("LS")});
    const QString counted = QStringLiteral("select * from 名称表 order by ID");

    // Inside a Transaction, the table is emptied and 螺母 inserted. With `fail` set, a 256-character
    // name is refused before commit, so the guard's destruction undoes both the delete and the
    // insert.
    auto rebuild = [&](bool fail) {
        StockDatabase::Transaction transaction(*db);
        db->execute(QStringLiteral("delete from 名称表"));
        db->execute(insert, {QStringLiteral("00002"), QStringLiteral("螺母"), QStringLiteral("LM")});
        if (fail)
            db->execute(insert, {QStringLiteral("00003"), QString(256, u'长'), QStringLiteral("C")});
        transaction.commit();
    };
    QVERIFY_THROWS_EXCEPTION(DatabaseError, rebuild(true));
    QCOMPARE(names(db->query(counted), QStringLiteral("名称")), QStringList{QStringLiteral("螺丝")});

    // Left without commit for any other reason: undone as well.
    try {
        StockDatabase::Transaction transaction(*db);
        db->execute(QStringLiteral("delete from 名称表"));
        throw std::runtime_error("abandoned");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(names(db->query(counted), QStringLiteral("名称")), QStringList{QStringLiteral("螺丝")});

    rebuild(false);
    QCOMPARE(names(db->query(counted), QStringLiteral("名称")), QStringList{QStringLiteral("螺母")});
    // Committed work is in the warehouse for the next connection.
    db.reset();
    auto again = openWarehouse0();
    QCOMPARE(names(again->query(counted), QStringLiteral("名称")), QStringList{QStringLiteral("螺母")});
}

void TestStockDatabase::unreadableFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // Missing file: opening must throw and must not create it. Text file: opening must throw and
    // leave the file byte-identical.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a database") << QByteArray("This is not a database file at all, just some text.\n").repeated(200)
                                    << true;
}

void TestStockDatabase::unreadableFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    SKIP_ON_SERVER("files only");
    WarehouseFixture fx;
    const QString path = fx.path(QStringLiteral("ck5.mdb"));
    if (exists)
        QVERIFY(writeFile(path, content));
    try {
        StockDatabase db(path);
        QFAIL("the file was opened");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.reason().contains(QStringLiteral("ck5.mdb")), qPrintable(e.reason()));
    }
    QCOMPARE(QFile::exists(path), exists);
    if (exists)
        QCOMPARE(readFile(path), content);
}

void TestStockDatabase::missingTemplateCreatesNothing()
{
    SKIP_ON_SERVER("files only");
    WarehouseFixture fx;
    // With the template removed, ensureWarehouseFile(3) names both ck3.mdb and ck.mdb in its
    // reason. The folder stays empty, so no partial warehouse is left.
    QVERIFY(QFile::remove(fx.path(QStringLiteral("ck.mdb"))));
    try {
        stock::ensureWarehouseFile(3);
        QFAIL("a warehouse was made without a template");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.reason().contains(QStringLiteral("ck3.mdb")) && e.reason().contains(QStringLiteral("ck.mdb")),
                 qPrintable(e.reason()));
    }
    QVERIFY(fx.files().isEmpty());
}

void TestStockDatabase::warehouseConnection()
{
    WarehouseFixture fx;
    // With no warehouse set, hasWarehouse is false and warehouse() throws rather than returning
    // anything.
    QVERIFY(!stock::hasWarehouse());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, stock::warehouse());
    stock::setWarehouse(openWarehouse0());
    QVERIFY(stock::hasWarehouse());
    // On the server, the display name starts with the schema, a full-width parenthesis and the
    // URL's scheme. On a file run, filePath is the ck0.mdb path.
    if (WarehouseFixture::onServer())
        QVERIFY2(stock::warehouse().displayName().startsWith(QStringLiteral("ck0（postgresql://")),
                 qPrintable(stock::warehouse().displayName()));
    else
        QCOMPARE(stock::warehouse().filePath(), fx.path(QStringLiteral("ck0.mdb")));
    // closeWarehouse clears the process-wide warehouse, so hasWarehouse turns false again.
    stock::closeWarehouse();
    QVERIFY(!stock::hasWarehouse());
}

// A warehouse made before the stock check's index existed gains it when it is opened as the
// warehouse, and the rest of its schema and its lines stay as they were.
void TestStockDatabase::earlierWarehouseGetsTheStockCheckIndex()
{
    SKIP_ON_SERVER("a warehouse on a server is made with its index");
    WarehouseFixture fx;
    // This collects every object's name and SQL except the index, in name order, so the schema can
    // be compared before and after reopening.
    const QString schemaQuery =
        QStringLiteral("select group_concat(name || ':' || ifnull(sql, ''), ';') as 对象 from "
                       "(select name, sql from sqlite_master where name <> '入出库表_名称_单位' "
                       "order by name)");
    const QString indexQuery =
        QStringLiteral("select count(*) as n from sqlite_master where type = 'index' and name = '入出库表_名称_单位'");
    QString schemaBefore;
    {
        auto db = openWarehouse0();
        addMovement(*db, QStringLiteral("螺丝"), QStringLiteral("盒"), 3, 0, 30000, at(2024, 1, 31));
        // Dropping the index imitates a warehouse made before the index existed. The one movement
        // line checks that data survives.
        db->execute(QStringLiteral("drop index 入出库表_名称_单位"));
        schemaBefore = db->query(schemaQuery).field(0).toText();
        QCOMPARE(db->query(indexQuery).field(0).toInt32(), 0);
    }
    // Setting it as the process warehouse adds the index back. The other objects' text and the
    // single line are unchanged.
    stock::setWarehouse(openWarehouse0());
    QCOMPARE(stock::warehouse().query(indexQuery).field(0).toInt32(), 1);
    QCOMPARE(stock::warehouse().query(schemaQuery).field(0).toText(), schemaBefore);
    QCOMPARE(stock::warehouse().query(QStringLiteral("select count(*) from 入出库表")).field(0).toInt32(), 1);
    // Opening it again finds the index there and changes nothing.
    stock::setWarehouse(openWarehouse0());
    QCOMPARE(stock::warehouse().query(indexQuery).field(0).toInt32(), 1);
    stock::closeWarehouse();
}

// A server that goes away: the statement that finds it gone says so, the next action connects
// again, and work of a transaction that was under way is not carried on a new connection.
void TestStockDatabase::lostServerConnectionIsMadeAgain()
{
    if (!WarehouseFixture::onServer())
        QSKIP("a file has no connection to lose");
    WarehouseFixture fx;
    PrivateServer& server = WarehouseFixture::server();
    auto db = openWarehouse0();
    const QString insert = QStringLiteral("insert into 单位(单位) values(?)");
    const QString units = QStringLiteral("select * from 单位 order by ID");
    db->execute(insert, {QStringLiteral("个")});
    Cursor before = db->query(units);

    // After the stop, the first query reports the lost connection. The second query tries to
    // connect again and reports that it cannot. After the restart, the next query reconnects on
    // its own.
    server.stop();
    try {
        db->query(units);
        QFAIL("the query ran without a server");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.reason().startsWith(QStringLiteral("与数据库服务器的连接已断开")), qPrintable(e.reason()));
    }
    try {
        db->query(units);
        QFAIL("the query ran without a server");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.reason().startsWith(QStringLiteral("无法连接数据库服务器")), qPrintable(e.reason()));
    }
    QVERIFY2(server.start(), qPrintable(server.failure()));
    // On the new connection, the row written before the loss is still on the server.
    QCOMPARE(names(db->query(units), QStringLiteral("单位")), QStringList{QStringLiteral("个")});
    // A result read before the loss stays readable.
    QCOMPARE(before.field(QStringLiteral("单位")).toText(), QStringLiteral("个"));

    {
        // The server restarts inside the transaction. Every statement after that, and commit, must
        // throw, because 箱 was on the lost connection.
        StockDatabase::Transaction transaction(*db);
        db->execute(insert, {QStringLiteral("箱")});
        server.stop();
        QVERIFY2(server.start(), qPrintable(server.failure()));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db->execute(insert, {QStringLiteral("包")}));
        // Still inside the transaction: nothing runs on a new connection as if it went on.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db->execute(insert, {QStringLiteral("包")}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, transaction.commit());
    }
    // Only 个 remains. 箱 went with the transaction on the old connection.
    QCOMPARE(names(db->query(units), QStringLiteral("单位")), QStringList{QStringLiteral("个")});
}

// Two storekeepers choosing the same new warehouse at the same moment: one makes it, the other
// finds it made; the template's rows are there once.
void TestStockDatabase::newWarehouseChosenTwiceAtOnceIsMadeOnce()
{
    if (!WarehouseFixture::onServer())
        QSKIP("a file is made by one copy that is renamed into place");
    WarehouseFixture fx;
    const std::optional<stock::ServerSetting> setting = stock::serverSetting();
    QVERIFY(setting);
    QString failures[2];
    // Each thread builds warehouse 7 directly from the setting and the template path. Any refusal
    // is stored in that thread's own slot, so the threads share no writes.
    const auto choose = [&](int storekeeper) {
        try {
            StockDatabase db(*setting, 7, stock::templatePath());
        } catch (const DatabaseError& e) {
            failures[storekeeper] = e.reason();
        }
    };
    std::thread first(choose, 0);
    std::thread second(choose, 1);
    first.join();
    second.join();
    QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0]));
    QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1]));
    // The template's rows appear exactly once: one admin account and one counter with the value 0.
    auto db = stock::openWarehouse(7);
    QCOMPARE(names(db->query(QStringLiteral("select * from 账号")), QStringLiteral("用户")),
             QStringList{QStringLiteral("admin")});
    QCOMPARE(names(db->query(QStringLiteral("select * from 编号")), QStringLiteral("编号")),
             QStringList{QStringLiteral("0")});
}

QTEST_MAIN(TestStockDatabase)
#include "tst_stockdatabase.moc"
