// The calls each view makes on the grid, in order and with their argument types, recorded by
// a stand-in for the control behind the program's dispatch interface.
#include "platform/dispatch.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/gridclient/gridinterface.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/monthlyview.h"
#include "stock/views/movementlisting.h"
#include "stock/views/stockview.h"
#include "stock/views/viewstate.h"
#include "tests/stock/warehousefixture.h"

#include <QPushButton>
#include <QTest>

using platform::InvokeKind;
using platform::Variant;

namespace {

// Records every call as text: the kind, the member's name and the arguments, each with its
// type (i Integer, L Long, f Single, c Currency, D Date, 'text' String).
class RecordingGrid final : public platform::Dispatch {
public:
    // RecordingGrid turns every Invoke into one line of text in calls. Each test gets a fresh
    // WarehouseFixture and connection from init, fills a source table with SQL, arranges for the
    // filter dialog to be confirmed or cancelled, and calls a show function directly with a
    // GridInterface over the recorder. The expected lists are built from preparation, valueCalls
    // and rowCalls and compared whole, so the order, count and argument types all count. The last
    // test makes one chosen call throw, to check the message given once the derived tables are
    // already rebuilt.
    QStringList calls;
    // The first call whose text starts with this is refused, as a grid short of memory would.
    QString refused;

    // The verb is let for PropertyLet, call for Method and other otherwise, and ids missing from
    // the table print in hex. Every call returns an empty Variant, so a getter reads nothing.
    Variant Invoke(platform::DispId id, InvokeKind kind, std::vector<Variant>& args) override
    {
        namespace tc = stock::tabulon_contract;
        static const QHash<platform::DispId, QString> names{
            {tc::Cols, "Cols"},         {tc::Rows, "Rows"},         {tc::Edit, "Edit"},
            {tc::Refresh, "Refresh"},   {tc::SetValue, "SetValue"}, {tc::SetRowToHead, "SetRowToHead"},
            {tc::SetStyle, "SetStyle"}, {tc::GetValue, "GetValue"}};
        QStringList texts;
        for (const Variant& a : args)
            texts.append(describe(a));
        const QString verb = kind == InvokeKind::PropertyLet ? "let" : kind == InvokeKind::Method ? "call" : "other";
        calls.append(QStringLiteral("%1 %2 %3").arg(verb, names.value(id, QString::number(id, 16)), texts.join(u',')));
        // The call is recorded before it throws. The prefix "call SetValue 3L,4L" matches that
        // cell whatever value is written, and clearing refused makes only the first match throw.
        if (!refused.isEmpty() && calls.last().startsWith(refused)) {
            refused.clear();
            throw platform::AutomationError(platform::ErrorKind::OutOfRange);
        }
        return Variant();
    }

    // Integer 6 prints as 6i, Long 15 as 15L, a string as '螺丝' and a date as #2026/1/5#; other
    // types print as ?n with their type number.
    static QString describe(const Variant& v)
    {
        switch (v.type()) {
        case Variant::Integer: return v.toText() + u'i';
        case Variant::Long: return v.toText() + u'L';
        case Variant::Single: return v.toText() + u'f';
        case Variant::Currency: return v.toText() + u'c';
        case Variant::Date: return u'#' + v.toText() + u'#';
        case Variant::String: return u'\'' + v.toText() + u'\'';
        case Variant::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default: return QStringLiteral("?%1").arg(int(v.type()));
        }
    }
};

// The preparation every view starts with.
QStringList preparation(const QStringList& headers, const QStringList& styles)
{
    // Row 1 holds the headers; a call with no arguments leaves a trailing space, as in "call
    // Refresh ".
    QStringList calls{QStringLiteral("let Cols %1L").arg(headers.size()), "let Rows 1L", "call Refresh "};
    for (int x = 1; x <= headers.size(); ++x)
        calls.append(QStringLiteral("call SetValue 1L,%1L,'%2'").arg(x).arg(headers[x - 1]));
    calls.append("call SetRowToHead 1L,True");
    // The column passed to SetStyle is an Integer, while SetValue takes Long coordinates.
    for (int x = 1; x <= styles.size(); ++x)
        calls.append(QStringLiteral("call SetStyle %1i,%2").arg(x).arg(styles[x - 1]));
    calls.append("let Edit False");
    calls.append("call Refresh ");
    return calls;
}

// Empty values are skipped to match cells the view leaves unwritten, such as the total row's 单位
// and 库存数量.
QStringList valueCalls(int row, const QStringList& values)
{
    QStringList calls;
    for (int x = 1; x <= values.size(); ++x)
        if (!values[x - 1].isEmpty())
            calls.append(QStringLiteral("call SetValue %1L,%2L,%3").arg(row).arg(x).arg(values[x - 1]));
    return calls;
}

// A row the grid grows by before its values are written.
QStringList rowCalls(int row, const QStringList& values)
{
    return QStringList{QStringLiteral("let Rows %1L").arg(row)} + valueCalls(row, values);
}

// Command3 confirms with no conditions, so the view reads the whole table.
void confirmNextFilter()
{
    whenModalShown(
        [](QWidget* modal) { QTest::mouseClick(qobject_cast<stock::Form5*>(modal)->Command3(), Qt::LeftButton); });
}

} // namespace

class TestViewGridCalls : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void movementListing();
    void stockView();
    void monthlyView();
    void cancelledFilterMakesNoCall();
    void gridRefusingTheListingAfterTheRebuild();

private:
    // The fixture is recreated for each test, while recorder_ and grid_ persist, which is why init
    // clears calls.
    std::unique_ptr<WarehouseFixture> fx_;
    RecordingGrid recorder_;
    stock::GridInterface grid_{&recorder_};
    // Parent widget for the filter dialogs.
    QWidget owner_;
};

void TestViewGridCalls::init()
{
    fx_ = std::make_unique<WarehouseFixture>();
    // Installs a connection to the fresh fixture as the one stock::warehouse() returns.
    stock::setWarehouse(stock::openWarehouse(0));
    recorder_.calls.clear();
}

void TestViewGridCalls::cleanup()
{
    fx_.reset();
}

void TestViewGridCalls::movementListing()
{
    // The trailing and padded blanks in 名称, 备注 and 货商 come out trimmed in the grid, and four
    // blanks become ''.
    stock::warehouse().execute(QStringLiteral(
        "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) values"
        "('00001','螺丝 ','个',1.5,10.0,0.0,15.0,0.0,15.0,'2026-01-05 00:00:00','备注  ','货商  '),"
        "('00001','螺丝','个',1.5,0.0,4.0,0.0,6.0,-6.0,'2026-01-06 00:00:00','','    ')"));
    confirmNextFilter();
    QCOMPARE(stock::showMovementListing(&owner_, grid_), stock::ViewOutcome::Shown);

    QStringList expected =
        preparation({"编号", "名称", "单位", "单价", "入库数量", "出库数量", "金额", "日期", "货商", "备注"},
                    {"88i,0i,0i,True,0i", "112i,2i,0i,True,0i", "64i,2i,0i,True,0i", "64i,2i,0i,True,2i,500i,0i,2i",
                     "64i,2i,0i,True,2i,500i,0i,0i", "64i,2i,0i,True,2i,500i,0i,0i", "64i,2i,0i,True,2i,500i,0i,2i",
                     "112i,2i,0i,True,5i,'yyyy-MM-dd'", "112i,2i,0i,True,0i", "112i,2i,0i,True,0i"});
    // The listing's rows are made at once, then written line by line.
    expected += "let Rows 3L";
    // 单价 and 金额 are sent as Currency, quantities as Single and 日期 as a Date with no time.
    expected +=
        valueCalls(2, {"'00001'", "'螺丝'", "'个'", "1.5c", "10f", "0f", "15c", "#2026/1/5#", "'货商'", "'备注'"});
    expected += valueCalls(3, {"'00001'", "'螺丝'", "'个'", "1.5c", "0f", "4f", "-6c", "#2026/1/6#", "''", "''"});
    expected += "call Refresh ";
    QCOMPARE(recorder_.calls, expected);
}

void TestViewGridCalls::stockView()
{
    // 垫片 nets 1-1=0 and is dropped. 螺丝's stock 6 goes as Integer and 钉子's 40000 as Long; the total
    // is 15+400=415, 6+0=6 and 9+400=409.
    stock::warehouse().execute(
        QStringLiteral("insert into 库存表(名称,单位,入库数量,出库数量,入库金额,出库金额,金额) values"
                       "('螺丝','个',10,4,15,6,9),('垫片','个',1,1,2,2,0),('钉子','盒',40000,0,400,0,400)"));
    confirmNextFilter();
    QCOMPARE(stock::showStockView(&owner_, grid_), stock::ViewOutcome::Shown);

    QStringList expected =
        preparation({"名称", "单位", "库存数量", "入库金额", "出库金额", "金额"},
                    {"88i,2i,0i,True,0i", "112i,2i,0i,True,0i", "64i,2i,0i,True,2i,500i,0i,0i",
                     "64i,2i,0i,True,2i,500i,0i,2i", "64i,2i,0i,True,2i,500i,0i,2i", "64i,2i,0i,True,2i,500i,0i,2i"});
    expected += rowCalls(2, {"'螺丝'", "'个'", "6i", "15L", "6L", "9L"});
    expected += rowCalls(3, {"'钉子'", "'盒'", "40000L", "400L", "0L", "400L"});
    expected += rowCalls(4, {"'总计'", "", "", "415L", "6L", "409L"});
    expected += "call Refresh ";
    QCOMPARE(recorder_.calls, expected);
}

void TestViewGridCalls::monthlyView()
{
    // Rows are listed in the order inserted, March before January, with totals 45, 15 and 30.
    stock::warehouse().execute(QStringLiteral("insert into 月统计表(年,月,入库金额,出库金额,金额) values"
                                              "(2018,3,30,15,15),(2018,1,15,0,15)"));
    confirmNextFilter();
    QCOMPARE(stock::showMonthlyView(&owner_, grid_), stock::ViewOutcome::Shown);

    QStringList expected =
        preparation({"年", "月", "入库金额", "出库金额", "金额"},
                    {"88i,2i,0i,True,2i,500i,0i,0i", "88i,2i,0i,True,2i,500i,0i,0i", "64i,2i,0i,True,2i,500i,0i,2i",
                     "64i,2i,0i,True,2i,500i,0i,2i", "64i,2i,0i,True,2i,500i,0i,2i"});
    expected += rowCalls(2, {"'2018'", "'3'", "30L", "15L", "15L"});
    expected += rowCalls(3, {"'2018'", "'1'", "15L", "0L", "15L"});
    expected += rowCalls(4, {"'总计'", "", "45L", "15L", "30L"});
    expected += "call Refresh ";
    QCOMPARE(recorder_.calls, expected);
    QCOMPARE(stock::viewState().reportView, stock::kMonthlyView);
}

void TestViewGridCalls::cancelledFilterMakesNoCall()
{
    // The three show functions share a signature. Each dialog is cancelled with Command1, and
    // neither the preparation nor any other grid call may follow.
    for (auto show : {&stock::showMovementListing, &stock::showStockView, &stock::showMonthlyView}) {
        whenModalShown(
            [](QWidget* modal) { QTest::mouseClick(qobject_cast<stock::Form5*>(modal)->Command1(), Qt::LeftButton); });
        QCOMPARE(show(&owner_, grid_), stock::ViewOutcome::Unchanged);
    }
    QVERIFY(recorder_.calls.isEmpty());
}

// The derived tables are rebuilt before the grid is filled; when the grid refuses a line after
// that, the message says what became of the tables instead of claiming that nothing changed.
void TestViewGridCalls::gridRefusingTheListingAfterTheRebuild()
{
    // Collects the messages the view shows, read below.
    ScriptedResponder responder;
    stock::warehouse().execute(QStringLiteral(
        "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) values"
        "('00001','螺丝','个',1.5,10.0,0.0,15.0,0.0,15.0,'2026-01-05 00:00:00','',''),"
        "('00001','螺丝','个',1.5,0.0,4.0,0.0,6.0,-6.0,'2026-01-06 00:00:00','','    ')"));
    // Row 3, column 4 is the second line's 单价, so the refusal comes after the first line was
    // written and after the rebuild.
    recorder_.refused = QStringLiteral("call SetValue 3L,4L");
    confirmNextFilter();
    // The grid is part filled, yet the outcome is still Unchanged.
    QCOMPARE(stock::showMovementListing(&owner_, grid_), stock::ViewOutcome::Unchanged);
    QCOMPARE(responder.messages.size(), 1);
    QCOMPARE(responder.messages[0].title, QStringLiteral("错误提示"));
    QVERIFY2(responder.messages[0].text.contains(QStringLiteral("库存表和月统计表已按读出的 2 条入出库单重建")),
             qPrintable(responder.messages[0].text));
    // 库存表 kept the rebuild from both lines: 10 in and 4 out.
    stock::Cursor stock = stock::warehouse().query(QStringLiteral("select * from 库存表"));
    QVERIFY(!stock.eof());
    QCOMPARE(stock.field(QStringLiteral("入库数量")).toInt32(), 10);
    QCOMPARE(stock.field(QStringLiteral("出库数量")).toInt32(), 4);
}

QTEST_MAIN(TestViewGridCalls)
#include "tst_viewgridcalls.moc"
