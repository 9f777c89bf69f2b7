/*
 * Checks that printing a report writes the chosen view of the warehouse as an .xlsx workbook into
 * a 报表 folder under the fixture's folder, opens it, and reports each failure once without leaving
 * a file behind. Every test starts from the fresh fixture and database that init builds.
 * fillAndSelect loads tables and sets the view state that printReport reads. The opener hook
 * installed in init records each path it is given, notes whether the wait cursor was showing, and
 * returns openSucceeds_. Expected cells are tagged strings that compareCell checks against the
 * parsed workbook, and FileSizeLimit makes writes fail as on a full disk.
 */
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/mainwindow/form1.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/spreadsheetreport.h"
#include "stock/views/viewstate.h"
#include "tests/stock/views/xlsxcontent.h"
#include "tests/stock/warehousefixture.h"
#include "tests/support/filecontents.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>

using platform::Variant;
using stock::StockDatabase;

using Fill = std::function<void(StockDatabase&)>;
// Registers the fill functions as a metatype so they can be columns of the QTest data tables.
Q_DECLARE_METATYPE(Fill)

namespace {

// Pads on the right with blanks to the given width, as fixed-width voucher fields are stored. For
// example, padded("好货", 20) is the two characters followed by 18 blanks.
QString padded(const QString& text, int width)
{
    return text.leftJustified(width, u' ');
}

Variant money(double value)
{
    // The currency variant takes an integer count of ten-thousandths, so money(1.5) passes 15000.
    return Variant::currency(static_cast<std::int64_t>(value * 10000));
}

Variant at(int y, int mo, int d, int h = 0, int mi = 0)
{
    // Hour and minute default to midnight, and such values are expected as date-only "d:" cells.
    return Variant::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi)));
}

// One movement line as the voucher forms write it, every value bound.
void addMovement(StockDatabase& db, const QList<Variant>& values)
{
    // The twelve placeholders are bound in order, so values must hold exactly twelve entries in
    // this column order.
    db.execute(QStringLiteral(
                   "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) "
                   "values(?,?,?,?,?,?,?,?,?,?,?,?)"),
               values);
}

// Stores the totals exactly as given; nothing is derived here. The report's 库存数量 is in minus out,
// for example 100 - 30 = 70 for 螺丝.
void addStock(StockDatabase& db, const QString& name, const QString& unit, int in, int out, int amountIn, int amountOut,
              int net)
{
    db.execute(
        QStringLiteral("insert into 库存表(名称,单位,入库数量,出库数量,入库金额,出库金额,金额) values(?,?,?,?,?,?,?)"),
        {name, unit, Variant(in), Variant(out), Variant(amountIn), Variant(amountOut), Variant(net)});
}

void addMonth(StockDatabase& db, int year, int month, int amountIn, int amountOut, int net)
{
    db.execute(QStringLiteral("insert into 月统计表(年,月,入库金额,出库金额,金额) values(?,?,?,?,?)"),
               {Variant(year), Variant(month), Variant(amountIn), Variant(amountOut), Variant(net)});
}

// With the filter 日期>#2007/11/30#, three of these four lines are reported. The report trims the
// blanks around 编号 and 名称 but keeps the padding of 货商 and 备注.
void fillMovements(StockDatabase& db)
{
    // Inbound; the item number keeps its leading zeros, 备注 and 货商 padded as the vouchers store them.
    addMovement(db, {QStringLiteral("00012"), QStringLiteral("螺丝"), QStringLiteral("个"), money(1.5), Variant(100.0f),
                     Variant(0.0f), money(150), money(0), money(150), at(2007, 12, 1),
                     padded(QStringLiteral("好货"), 20), padded(QStringLiteral("五金店"), 40)});
    // Before the filter's date: not reported.
    addMovement(db, {QStringLiteral("00014"), QStringLiteral("钉子"), QStringLiteral("盒"), money(2), Variant(5.0f),
                     Variant(0.0f), money(10), money(0), money(10), at(2007, 11, 1), padded({}, 20),
                     padded(QStringLiteral("五金店"), 40)});
    // Outbound, blanks around number and name, a time of day.
    addMovement(db, {QStringLiteral(" 00012 "), QStringLiteral("螺丝 "), QStringLiteral("个"), money(1.5),
                     Variant(0.0f), Variant(30.0f), money(0), money(45), money(-45), at(2007, 12, 5, 14, 30),
                     padded(QStringLiteral("退货"), 20), QStringLiteral("    ")});
    // Empty 单价 and 备注, a fractional quantity.
    addMovement(db,
                {QStringLiteral("00013"), QStringLiteral("垫片"), QStringLiteral("盒"), Variant::null(), Variant(0.3f),
                 Variant(0.0f), money(0), money(0), money(0), at(2008, 1, 2), Variant::null(), QStringLiteral("x")});
}

// 入出库表 as another program keeps it, 日期 declared without a type: dates that are no dates.
void fillForeignDates(StockDatabase& db)
{
    db.execute(QStringLiteral("drop view 总库存表"));
    db.execute(QStringLiteral("drop table 入出库表"));
    // Every column but 日期 keeps a type. Each stored 日期 value therefore keeps its own kind: the
    // number 1e300, the text '明天' and the text '2007-12-1'.
    db.execute(QStringLiteral(
        "create table 入出库表 (ID integer primary key, 编号 TEXT, 名称 TEXT, 单位 TEXT, 单价 CURRENCY REAL, "
        "入库数量 SINGLE REAL, 出库数量 SINGLE REAL, 入库金额 CURRENCY REAL, 出库金额 CURRENCY REAL, "
        "金额 CURRENCY REAL, 日期, 备注 TEXT, 货商 TEXT)"));
    // Expected in the report as the number 1e300, the text 明天 and the date 2007-12-01.
    db.execute(QStringLiteral(
        "insert into 入出库表 values (1,'1','螺丝','个',1,1,0,1,0,1,1e300,'',''), "
        "(2,'2','螺丝','个',1,1,0,1,0,1,'明天','',''), (3,'3','螺丝','个',1,1,0,1,0,1,'2007-12-1','','')"));
}

// Totals of the three reported rows: 入库金额 150+40+1 = 191, 出库金额 30+0+0 = 30 and 金额 120+40+1 = 161.
// " 螺母 " is expected trimmed to 螺母.
void fillStock(StockDatabase& db)
{
    addStock(db, QStringLiteral("螺丝"), QStringLiteral("个"), 100, 30, 150, 30, 120);
    addStock(db, QStringLiteral("钉子"), QStringLiteral("盒"), 5, 5, 10, 10, 0);  // stock 0: skipped
    addStock(db, QStringLiteral("垫片"), QStringLiteral("个"), 2, 7, 4, 14, -10); // stock below 0: skipped
    addStock(db, QStringLiteral(" 螺母 "), QStringLiteral("个"), 40, 0, 40, 0, 40);
    addStock(db, QStringLiteral("0012"), QStringLiteral("个"), 1, 0, 1, 0, 1); // a name of digits stays text
}

// Inserted out of date order; the report must keep this table order, not sort it.
void fillMonths(StockDatabase& db)
{
    addMonth(db, 2018, 3, 100, 0, 100);
    addMonth(db, 2018, 1, 50, 20, 30);
    addMonth(db, 2017, 12, 0, 5, -5);
}

// Width in column units of what a text shows: Chinese characters twice, trailing blanks
// not at all.
int textWidth(const QString& text)
{
    // Counts the trailing run in blanks, which resets at every other character, so only the final
    // run is subtracted. For example, padded("五金店", 40) is 3×2 + 37 - 37 = 6, and four blanks
    // alone give 0.
    int width = 0;
    int blanks = 0;
    for (const QChar c : text) {
        blanks = c == u' ' ? blanks + 1 : 0;
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    }
    return width - blanks;
}

// Excel's day number of a date (days since 1899-12-30 for dates after February 1900).
double serialOf(const QDateTime& dt)
{
    // For example, 2007-12-01 gives 39417, and 2007-12-05 14:30 gives 39421 + 14.5/24 ≈ 39421.604.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// An expected cell: "s:text", "n:number", "d:yyyy-MM-dd" (date), "t:yyyy-MM-dd HH:mm" (date and
// time), or "" for a cell without value. Returns what differs, or an empty text.
QString compareCell(const XlsxContent& book, const QString& reference, const QString& expected, int* shownWidth)
{
    // The border and font checks apply to every listed cell, the valueless ones included.
    const XlsxContent::Cell cell = book.cell(reference);
    const XlsxContent::Style style = book.styleOf(reference);
    const QString kind = expected.left(1);
    // Drops the tag and its colon; for "" both kind and value are empty.
    const QString value = expected.mid(2);
    const auto fail = [&](const QString& what) {
        return QStringLiteral("%1: expected %2, %3 (type '%4', text '%5', format '%6')")
            .arg(reference, expected, what, cell.type, cell.text, style.numberFormat);
    };
    if (!cell.exists)
        return fail(QStringLiteral("no cell"));
    if (style.left != u"thin" || style.right != u"thin" || style.top != u"thin" || style.bottom != u"thin")
        return fail(QStringLiteral("not thinly bordered on all four edges"));
    if (style.bold || (style.size != 0 && style.size != 11))
        return fail(QStringLiteral("a font other than the default"));
    *shownWidth = 0;
    if (expected.isEmpty())
        return cell.type.isEmpty() ? QString() : fail(QStringLiteral("a value"));
    if (kind == u"s") {
        *shownWidth = textWidth(value);
        if (cell.type != u"s" || cell.text != value)
            return fail(QStringLiteral("other text"));
        return style.numberFormat == u"General" ? QString() : fail(QStringLiteral("a number format"));
    }
    if (kind == u"n") {
        *shownWidth = static_cast<int>(value.size());
        // Exact comparison: the writer must store, for example, 0.3 as the same double that "0.3"
        // parses to.
        if (cell.type != u"n" || cell.number != value.toDouble())
            return fail(QStringLiteral("another number"));
        return style.numberFormat == u"General" ? QString() : fail(QStringLiteral("a number format"));
    }
    const bool withTime = kind == u"t";
    const QDateTime date =
        QDateTime::fromString(value, withTime ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
    *shownWidth = static_cast<int>(
        date.toString(withTime ? QStringLiteral("yyyy/M/d H:mm:ss") : QStringLiteral("yyyy/M/d")).size());
    if (cell.type != u"n" || qAbs(cell.number - serialOf(date)) > 1e-9)
        return fail(QStringLiteral("another date"));
    const QString format = style.numberFormat;
    // Any format holding y, m and d passes as a date format. An 'h' must appear exactly when a
    // time is expected.
    const bool dateFormat = format.contains(u'y') && format.contains(u'd') && format.contains(u'm');
    if (!dateFormat || format.contains(u'h') != withTime)
        return fail(QStringLiteral("a date format showing %1").arg(withTime ? "the time" : "the date alone"));
    return {};
}

// Files written while it lives cannot grow beyond `bytes` (0: no change): writes past it
// fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(int bytes)
    {
        // With a limit of 0, or when the current limit can't be read, the object does nothing and
        // the destructor restores nothing.
        if (bytes == 0 || getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        rlimit limited = saved_;
        // Only the soft limit is lowered, so the saved limits can be set back.
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write instead of the end of the process
        // Only a successful change marks the object for restoring.
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (!active_)
            return;
        // Restores the limit before the signal disposition, so the process isn't left limited
        // while SIGXFSZ acts again.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    // Not copyable, so the limits and signal are restored once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits as they were before construction, set back by the destructor.
    rlimit saved_{};
    // The SIGXFSZ handler that was in place, put back on destruction.
    void (*previousSignal_)(int) = SIG_DFL;
    // True only when setrlimit succeeded; it decides whether the destructor restores anything.
    bool active_ = false;
};

} // namespace

// QTest runs each private slot as a test, calling init before and cleanup after every one, and
// once per row for slots with a _data table.
class TestSpreadsheetReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writesTheView_data();
    void writesTheView();
    void nothingToReport_data();
    void nothingToReport();
    void reportFollowsTheLastConfirmedFilter();
    void failuresAreReportedAndLeaveNoFile_data();
    void failuresAreReportedAndLeaveNoFile();
    void unopenedReportSaysWhereItIs();
    void takenNamesAreNotOverwritten();
    void printButtonPrints();

private:
    // Fills the warehouse with `fill` and makes 打印 report `view` with `filter`.
    void fillAndSelect(const Fill& fill, int view, const QString& filter);

    // Reset after db_ in cleanup, so the connection closes before the fixture goes.
    std::unique_ptr<WarehouseFixture> fixture_;
    std::unique_ptr<StockDatabase> db_;
    // Every path handed to the opener, in order; empty means nothing was opened.
    QStringList opened_;
    // Whether a wait override cursor was active at the last open.
    bool busyWhileOpening_ = false;
    // Returned by the opener, so a test can make opening fail.
    bool openSucceeds_ = true;
};

void TestSpreadsheetReport::fillAndSelect(const Fill& fill, int view, const QString& filter)
{
    fill(*db_);
    // A file is opened again, so that the columns read as the tables the fill left declare
    // them; a server says a column's type with every result.
    const QString file = db_->filePath();
    // An empty path means a server connection, which is kept as it is.
    if (!file.isEmpty()) {
        // The old connection is closed before the same file is opened again.
        db_.reset();
        db_ = std::make_unique<StockDatabase>(file);
    }
    // Filters are kept per view number. reportView picks the view printReport uses; 0 means none
    // has been chosen yet.
    stock::viewState().filterClause[view] = filter;
    stock::viewState().reportView = static_cast<std::int16_t>(view);
}

void TestSpreadsheetReport::init()
{
    fixture_ = std::make_unique<WarehouseFixture>();
    db_ = stock::openWarehouse(1);
    opened_.clear();
    busyWhileOpening_ = false;
    openSucceeds_ = true;
    // Stands in for opening the written report. It records the call and returns openSucceeds_, so
    // no outside program starts.
    stock::setReportOpener([this](const QString& path) {
        opened_.append(path);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        busyWhileOpening_ = cursor && cursor->shape() == Qt::WaitCursor;
        return openSucceeds_;
    });
}

void TestSpreadsheetReport::cleanup()
{
    // Removes the hook, since it captures this test object.
    stock::setReportOpener({});
    db_.reset();
    fixture_.reset();
    // printReport must lift any busy cursor it set, even after failures.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestSpreadsheetReport::writesTheView_data()
{
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("title");
    // From row 2 on: the headers, then every row that must be bordered.
    QTest::addColumn<QList<QStringList>>("rows");

    // The report's column order, with 货商 before 备注 and no 入库金额 or 出库金额 columns.
    const QStringList movementHeaders{"s:编号",     "s:名称", "s:单位", "s:单价", "s:入库数量",
                                      "s:出库数量", "s:金额", "s:日期", "s:货商", "s:备注"};
    QTest::newRow("movements: item number as text, dates, no totals")
        << Fill(fillMovements) << 1 << QStringLiteral("WHERE 日期>#2007/11/30#") << QStringLiteral("入出库单报表")
        << QList<QStringList>{
               movementHeaders,
               {"s:00012", "s:螺丝", "s:个", "n:1.5", "n:100", "n:0", "n:150", "d:2007-12-01",
                "s:" + padded(QStringLiteral("五金店"), 40), "s:" + padded(QStringLiteral("好货"), 20)},
               {"s:00012", "s:螺丝", "s:个", "n:1.5", "n:0", "n:30", "n:-45", "t:2007-12-05 14:30",
                "s:    ", "s:" + padded(QStringLiteral("退货"), 20)},
               {"s:00013", "s:垫片", "s:盒", "", "n:0.3", "n:0", "n:0", "d:2008-01-02", "s:x", ""},
           };

    // Only a file can hold them: a server's 日期 column takes dates alone.
    if (!WarehouseFixture::onServer())
        QTest::newRow("movements: dates that are no dates written as stored")
            << Fill(fillForeignDates) << 1 << QString() << QStringLiteral("入出库单报表")
            << QList<QStringList>{
                   movementHeaders,
                   {"s:1", "s:螺丝", "s:个", "n:1", "n:1", "n:0", "n:1", "n:1e300", "", ""},
                   {"s:2", "s:螺丝", "s:个", "n:1", "n:1", "n:0", "n:1", "s:明天", "", ""},
                   {"s:3", "s:螺丝", "s:个", "n:1", "n:1", "n:0", "n:1", "d:2007-12-01", "", ""},
               };

    const QStringList stockHeaders{"s:名称", "s:单位", "s:库存数量", "s:入库金额", "s:出库金额", "s:金额"};
    QTest::newRow("stock: rows without stock skipped, totals below")
        << Fill(fillStock) << 2 << QString() << QStringLiteral("库存报表")
        << QList<QStringList>{
               stockHeaders,
               {"s:螺丝", "s:个", "n:70", "n:150", "n:30", "n:120"},
               {"s:螺母", "s:个", "n:40", "n:40", "n:0", "n:40"},
               {"s:0012", "s:个", "n:1", "n:1", "n:0", "n:1"},
               {"s:总计", "", "", "n:191", "n:30", "n:161"},
           };
    // The filter leaves no row with stock, yet the headers come with one bordered row of empty
    // cells.
    QTest::newRow("stock: no row with stock, one empty bordered row")
        << Fill(fillStock) << 2 << QStringLiteral("WHERE 入库数量-出库数量<=0") << QStringLiteral("库存报表")
        << QList<QStringList>{stockHeaders, {"", "", "", "", "", ""}};

    const QStringList monthHeaders{"s:年", "s:月", "s:入库金额", "s:出库金额", "s:金额"};
    // Row 1 is the title, row 2 the headers, rows 3–5 the months and row 6 the totals: 150, 25 and
    // 125.
    QTest::newRow("monthly: three months in table order, totals in row 6")
        << Fill(fillMonths) << 3 << QString() << QStringLiteral("月统计表")
        << QList<QStringList>{
               monthHeaders,
               {"n:2018", "n:3", "n:100", "n:0", "n:100"},
               {"n:2018", "n:1", "n:50", "n:20", "n:30"},
               {"n:2017", "n:12", "n:0", "n:5", "n:-5"},
               {"s:总计", "", "n:150", "n:25", "n:125"},
           };
    QTest::newRow("monthly: with the view's filter")
        << Fill(fillMonths) << 3 << QStringLiteral("WHERE 年=2018") << QStringLiteral("月统计表")
        << QList<QStringList>{
               monthHeaders,
               {"n:2018", "n:3", "n:100", "n:0", "n:100"},
               {"n:2018", "n:1", "n:50", "n:20", "n:30"},
               {"s:总计", "", "n:150", "n:20", "n:130"},
           };
}

void TestSpreadsheetReport::writesTheView()
{
    QFETCH(Fill, fill);
    QFETCH(int, view);
    QFETCH(QString, filter);
    QFETCH(QString, title);
    QFETCH(QList<QStringList>, rows);

    fillAndSelect(fill, view, filter);
    // The other views' filters are not used.
    for (int other = 1; other <= 3; ++other) {
        if (other != view)
            stock::viewState().filterClause[other] = QStringLiteral("WHERE 不存在的列=1");
    }

    const QString path = stock::printReport(nullptr, *db_);

    QVERIFY2(fixture_->responder.messages.isEmpty(), qPrintable(fixture_->responder.messages.value(0).text));
    const QString folder = QDir(fixture_->folder()).filePath(QStringLiteral("报表"));
    QCOMPARE(stock::reportsFolder(*db_), folder);
    QCOMPARE(QFileInfo(path).absolutePath(), folder);
    // The name is the title, then date and time of eight and six digits, for example
    // 库存报表-yyyyMMdd-HHmmss.xlsx.
    QVERIFY2(QRegularExpression(QStringLiteral("^%1-\\d{8}-\\d{6}\\.xlsx$").arg(title))
                 .match(QFileInfo(path).fileName())
                 .hasMatch(),
             qPrintable(path));
    // Exactly one file, hidden ones included, so no temporary or partial file is left beside the
    // report.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(opened_, QStringList{path});
    QVERIFY(busyWhileOpening_);

    const XlsxContent book(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheetNames, QStringList{title});
    const int columns = static_cast<int>(rows.first().size());
    // The title spans row 1 across all columns, for example A1:J1 for the ten movement columns.
    QCOMPARE(book.merges, QStringList{QStringLiteral("A1:%1").arg(XlsxContent::reference(1, columns))});
    QCOMPARE(book.cell(QStringLiteral("A1")).type, QStringLiteral("s"));
    QCOMPARE(book.cell(QStringLiteral("A1")).text, title);
    const XlsxContent::Style titleStyle = book.styleOf(QStringLiteral("A1"));
    QVERIFY(titleStyle.bold);
    QCOMPARE(titleStyle.size, 24.0);
    QCOMPARE(titleStyle.horizontal, QStringLiteral("center"));
    QCOMPARE(book.zoom, 100);

    // Indexed by column number from 1, so index 0 stays unused.
    QList<int> needed(columns + 1, 0);
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 1; c <= columns; ++c) {
            int width = 0;
            // Table entry i goes to sheet row i + 2. value() yields "" for a missing entry, which
            // means a valueless cell.
            const QString difference =
                compareCell(book, XlsxContent::reference(i + 2, c), rows[i].value(c - 1), &width);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            needed[c] = qMax(needed[c], width);
        }
    }
    // Nothing below the bordered rows, nothing right of the table.
    const int lastRow = static_cast<int>(rows.size()) + 1;
    for (auto it = book.cells.cbegin(); it != book.cells.cend(); ++it) {
        QVERIFY2(XlsxContent::rowOf(it.key()) <= lastRow, qPrintable(it.key()));
        QVERIFY2(XlsxContent::columnOf(it.key()) <= columns, qPrintable(it.key()));
    }
    // Every column fits what it shows, not much more.
    for (int c = 1; c <= columns; ++c) {
        QVERIFY2(book.columnWidths.contains(c), qPrintable(XlsxContent::columnName(c)));
        const double width = book.columnWidths.value(c);
        // For example, the movements' first column needs max(4 for 编号, 5 for 00012) = 5, so its
        // width must lie between 5 and 9.
        QVERIFY2(width >= needed[c] && width <= needed[c] + 4,
                 qPrintable(QStringLiteral("column %1: width %2 for %3").arg(c).arg(width).arg(needed[c])));
    }
}

void TestSpreadsheetReport::nothingToReport_data()
{
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("filter");

    const Fill everything = [](StockDatabase& db) {
        fillMovements(db);
        fillStock(db);
        fillMonths(db);
    };
    // View 0: no view has been selected, so there is nothing to print even with every table
    // filled.
    QTest::newRow("no view yet") << everything << 0 << QString();
    QTest::newRow("movements: filter matches no line") << everything << 1 << QStringLiteral("WHERE 名称='没有'");
    // Only movements are filled, so 库存表 has no rows at all.
    QTest::newRow("stock: empty table") << Fill(fillMovements) << 2 << QString();
    QTest::newRow("monthly: filter matches no month") << everything << 3 << QStringLiteral("WHERE 年=1999");
}

void TestSpreadsheetReport::nothingToReport()
{
    QFETCH(Fill, fill);
    QFETCH(int, view);
    QFETCH(QString, filter);
    fillAndSelect(fill, view, filter);

    // An empty path with no message means nothing was written.
    QCOMPARE(stock::printReport(nullptr, *db_), QString());

    QVERIFY(fixture_->responder.messages.isEmpty());
    QVERIFY(opened_.isEmpty());
    // The reports folder isn't even created when there is nothing to report.
    QVERIFY(!QFileInfo::exists(stock::reportsFolder(*db_)));
}

void TestSpreadsheetReport::reportFollowsTheLastConfirmedFilter()
{
    fillMovements(*db_);
    fillStock(*db_);
    fillMonths(*db_);
    // Schedules a click on the given button for the next modal dialog, which must be a filter
    // builder. It is set up before runFilterBuilder, whose modal dialog would otherwise block.
    const auto press = [](QPushButton* (stock::Form5::*button)() const) {
        whenModalShown([button](QWidget* dialog) {
            auto* builder = qobject_cast<stock::Form5*>(dialog);
            QVERIFY(builder);
            QTest::mouseClick((builder->*button)(), Qt::LeftButton);
        });
    };
    const auto printedTitle = [this] {
        const QString path = stock::printReport(nullptr, *db_);
        // Reads the sheet name of the report just written, which is the view's title.
        return XlsxContent(path).sheetNames.value(0);
    };

    // Confirming makes the stock view the one reported; the cancelled movements builder after it
    // changes nothing.
    press(&stock::Form5::Command3); // 确定
    QVERIFY(stock::runFilterBuilder(nullptr, stock::kStockView));
    press(&stock::Form5::Command1); // 取消
    QVERIFY(!stock::runFilterBuilder(nullptr, stock::kMovementsView));
    QCOMPARE(printedTitle(), QStringLiteral("库存报表"));

    press(&stock::Form5::Command3);
    QVERIFY(stock::runFilterBuilder(nullptr, stock::kMonthlyView));
    QCOMPARE(printedTitle(), QStringLiteral("月统计表"));

    press(&stock::Form5::Command3);
    QVERIFY(stock::runFilterBuilder(nullptr, stock::kMovementsView));
    QCOMPARE(printedTitle(), QStringLiteral("入出库单报表"));
    // Each of the three prints opened its report.
    QCOMPARE(opened_.size(), 3);
}

void TestSpreadsheetReport::failuresAreReportedAndLeaveNoFile_data()
{
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("fileSizeLimit"); // bytes a file may grow to; 0 for no limit
    QTest::addColumn<bool>("folderTaken");
    QTest::addColumn<QString>("reason");

    // Limits written files to 1024 bytes. The message must carry the system text for EFBIG, which
    // failing writes then give.
    QTest::newRow("the file system refuses the workbook part way")
        << Fill(fillMovements) << 1 << QString() << 1024 << false << QString::fromLocal8Bit(std::strerror(EFBIG));
    // A plain file occupying the folder's name keeps the folder from being created.
    QTest::newRow("the reports folder name taken by a file")
        << Fill(fillMonths) << 3 << QString() << 0 << true << QStringLiteral("无法创建文件夹");
    // An incomplete filter. The empty reason matches any text, so only one 错误提示 message is
    // required.
    QTest::newRow("a filter the engine rejects")
        << Fill(fillMonths) << 3 << QStringLiteral("WHERE 年=") << 0 << false << QString();
}

void TestSpreadsheetReport::failuresAreReportedAndLeaveNoFile()
{
    QFETCH(Fill, fill);
    QFETCH(int, view);
    QFETCH(QString, filter);
    QFETCH(int, fileSizeLimit);
    QFETCH(bool, folderTaken);
    QFETCH(QString, reason);
    fillAndSelect(fill, view, filter);
    const QString folder = stock::reportsFolder(*db_);
    if (folderTaken) {
        // The empty file is closed when blocker leaves this scope.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    QString path;
    {
        FileSizeLimit limit(fileSizeLimit);
        path = stock::printReport(nullptr, *db_);
    }

    QCOMPARE(path, QString());
    QCOMPARE(fixture_->responder.messages.size(), 1);
    const ScriptedResponder::Message message = fixture_->responder.messages.first();
    QCOMPARE(message.title, QStringLiteral("错误提示"));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QVERIFY(opened_.isEmpty());
    // No workbook may be left. When the name is a file, listing it as a folder gives no entries
    // either.
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The blocking file is still a file, not replaced by a folder.
    QCOMPARE(QFileInfo(folder).isFile(), folderTaken);
}

void TestSpreadsheetReport::unopenedReportSaysWhereItIs()
{
    fillMonths(*db_);
    stock::viewState().reportView = stock::kMonthlyView;
    // The opener now returns false, so the workbook stays and the user is told its path.
    openSucceeds_ = false;

    const QString path = stock::printReport(nullptr, *db_);

    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(opened_, QStringList{path});
    QCOMPARE(fixture_->responder.messages.size(), 1);
    QCOMPARE(fixture_->responder.messages.first().title, QStringLiteral("提示"));
    // The path appears with the platform's separators.
    QVERIFY2(fixture_->responder.messages.first().text.contains(QDir::toNativeSeparators(path)),
             qPrintable(fixture_->responder.messages.first().text));
}

void TestSpreadsheetReport::takenNamesAreNotOverwritten()
{
    fillMonths(*db_);
    stock::viewState().reportView = stock::kMonthlyView;
    const QString folder = stock::reportsFolder(*db_);
    QVERIFY(QDir().mkpath(folder));
    // The names of this second and the next are taken already.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int s = 0; s < 2; ++s) {
        taken.append(QDir(folder).filePath(
            QStringLiteral("月统计表-%1.xlsx").arg(now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss")))));
        QVERIFY(writeFile(taken.last(), QByteArray("earlier report")));
    }

    const QString first = stock::printReport(nullptr, *db_);
    const QString second = stock::printReport(nullptr, *db_);

    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(first != second);
    QVERIFY(!taken.contains(first) && !taken.contains(second));
    for (const QString& path : taken)
        QCOMPARE(readFile(path), QByteArray("earlier report"));
    // The second print is a full workbook, not the earlier report's bytes.
    QCOMPARE(XlsxContent(second).sheetNames, QStringList{QStringLiteral("月统计表")});
}

void TestSpreadsheetReport::printButtonPrints()
{
    fillMonths(*db_);
    // The window works on the installed warehouse, which now owns the connection; db_ is left
    // empty, which cleanup tolerates.
    stock::setWarehouse(std::move(db_));
    stock::Form1 form;
    stock::viewState().reportView = stock::kMonthlyView; // after the window's Load, which clears it
    // Enabled directly, so the click reaches the button whatever state the window starts it in.
    form.Command5->setEnabled(true);

    QTest::mouseClick(form.Command5, Qt::LeftButton);

    QCOMPARE(opened_.size(), 1);
    // A6 holds 总计, the totals row of the three months written by fillMonths.
    QCOMPARE(XlsxContent(opened_.first()).cell(QStringLiteral("A6")).text, QStringLiteral("总计"));
}

// Builds the application object and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSpreadsheetReport)
#include "tst_spreadsheetreport.moc"
