// Times the outbound stock check on an item with a long inbound history whose stock on hand
// sits in its newest lines, and on one from which nothing was issued yet, checked for all of
// it (the worst case: every inbound line is read), each beside the engine's own time for the
// same reads; then the opening of the inbound voucher's name list on a large
// catalogue. Usage: voucherbench [inbound lines] [catalogue names]
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/movementline.h"
#include "stock/rules/stockcheck.h"
#include "stock/vouchers/form2.h"
#include "stock/vouchers/picklist.h"
#include "stockry/config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using platform::Variant;

constexpr int kRuns = 7;

// The fastest and the median of `kRuns` timed runs, in milliseconds. On a busy machine the
// fastest run tells the cost of the work itself.
struct Timing {
    double fastest;
    double median;
};

Timing timeRuns(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void write(stock::StockDatabase& db, stock::VoucherKind kind, const QString& name, float quantity, float price, int day)
{
    stock::Voucher v;
    v.name = name;
    v.unit = QStringLiteral("袋");
    v.unitPrice = price;
    (kind == stock::VoucherKind::Inbound ? v.quantityIn : v.quantityOut) = quantity;
    v.amount = quantity * price;
    v.date = QDateTime(QDate(2020, 1, 1).addDays(day % 1500), QTime(0, 0));
    stock::writeMovementLine(db, v, kind);
}

// The engine's own time for what the check reads of `name`: the totals of its lines, then the
// price and quantity of each inbound line in ID order, in a plain loop over the C interface
// on a connection of its own.
Timing engineReads(const QString& file, const QString& name)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {-1, -1};
    }
    const QByteArray item = name.toUtf8();
    double sink = 0;
    const Timing timing = timeRuns([&] {
        for (const char* sql :
             {"select 入库数量之合计,出库数量之合计 from 总库存表 where 名称=? and 单位='袋'",
              "select 单价,入库数量 from 入出库表 where 名称=? and 单位='袋' and 出库数量=0 order by id asc"}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, item.constData(), int(item.size()), SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW)
                sink += sqlite3_column_double(statement, 0) + sqlite3_column_double(statement, 1);
            sqlite3_finalize(statement);
        }
    });
    sqlite3_close(db);
    // Keeps the reads from being left out.
    if (sink == 0)
        std::printf("(the engine read nothing)\n");
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(20, atoi(argv[1])) : 100000;
    const int names = argc > 2 ? std::max(1, atoi(argv[2])) : 50000;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ck0.mdb"));
    if (!QFile::copy(QStringLiteral(STOCKRY_TEMPLATE_PATH), file)) {
        std::fprintf(stderr, "cannot copy the warehouse template %s\n", STOCKRY_TEMPLATE_PATH);
        return 1;
    }
    stock::setWarehouse(std::make_unique<stock::StockDatabase>(file));
    stock::StockDatabase& db = stock::warehouse();

    QElapsedTimer fill;
    fill.start();
    {
        // The item's inbound lines interleaved with another item's, then outbound lines that
        // have issued all but its newest 10 inbound lines.
        stock::StockDatabase::Transaction t(db);
        float issued = 0;
        for (int i = 0; i < lines; ++i) {
            const float quantity = static_cast<float>(1 + i % 7);
            const float price = static_cast<float>(2 + i % 5);
            write(db, stock::VoucherKind::Inbound, QStringLiteral("大米"), quantity, price, i);
            write(db, stock::VoucherKind::Inbound, QStringLiteral("面粉"), quantity, price, i);
            if (i < lines - 10)
                issued += quantity;
        }
        for (int i = 0; i < 100; ++i)
            write(db, stock::VoucherKind::Outbound, QStringLiteral("大米"), issued / 100, 3, lines + i);
        for (int i = 0; i < names; ++i)
            db.execute(QStringLiteral("insert into 名称表(编号,名称,编码) values(?,?,?)"),
                       {QStringLiteral("%1").arg(i % 32767 + 1, 5, 10, QLatin1Char('0')),
                        QStringLiteral("名称%1").arg(i), QStringLiteral("c%1").arg(i)});
        t.commit();
    }
    std::printf(
        "warehouse: %d inbound lines of the item (and as many of another), %d catalogue names; filled in %.0f ms\n",
        lines, names, static_cast<double>(fill.elapsed()));

    const auto onHandOf = [&](const QString& name) {
        stock::Cursor totals =
            db.query(QStringLiteral("select * from 总库存表 where 名称=? and 单位=?"), {name, QStringLiteral("袋")});
        return static_cast<float>(totals.field(QStringLiteral("入库数量之合计")).toDouble() -
                                  totals.field(QStringLiteral("出库数量之合计")).toDouble());
    };
    const auto timeCheck = [&](const QString& name, const char* what) {
        const float onHand = onHandOf(name);
        stock::StockCheck check;
        const Timing checkMs = timeRuns([&] { check = stock::checkStock(db, name, QStringLiteral("袋"), onHand); });
        const Timing totalsMs = timeRuns([&] {
            stock::Cursor totals = db.query(QStringLiteral("select * from 总库存表 where 名称=? and 单位=?"),
                                            {name, QStringLiteral("袋")});
        });
        const Timing engineMs = engineReads(file, name);
        std::printf("checkstock, %s, all %.0f on hand: fastest %.2f ms, median %.2f ms of %d runs (the 总库存表 totals "
                    "alone: fastest %.2f ms; the engine's own reads: median %.2f ms); amount %.2f\n",
                    what, static_cast<double>(onHand), checkMs.fastest, checkMs.median, kRuns, totalsMs.fastest,
                    engineMs.median, static_cast<double>(check.amount));
        return checkMs;
    };
    const Timing checkMs = timeCheck(QStringLiteral("大米"), "stock in the newest lines");
    const Timing worstMs = timeCheck(QStringLiteral("面粉"), "nothing issued (every inbound line read)");

    stock::Form2 form;
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the voucher did not become active\n");
        return 1;
    }
    // Opening the list: the name field gets the focus with nothing typed, so the whole
    // catalogue is listed.
    const Timing openMs = timeRuns([&] {
        form.Text1->setFocus();
        form.Text2->setFocus();
    });
    std::printf("name list opened on %d names: fastest %.2f ms, median %.2f ms of %d runs; %d entries\n", names,
                openMs.fastest, openMs.median, kRuns, form.List1->count());
    const Timing typeMs = timeRuns([&] {
        form.Text2->setText(QStringLiteral("c1"));
        form.Text2->setText(QString());
    });
    std::printf("typing into the name field (search for c1, then all again): fastest %.2f ms, median %.2f ms\n",
                typeMs.fastest, typeMs.median);
    std::printf("targets (median): checkstock worst case <= 10 ms %s (newest lines %.2f ms), name list <= 30 ms %s\n",
                worstMs.median <= 10 ? "met" : "MISSED", checkMs.median, openMs.median <= 30 ? "met" : "MISSED");
    stock::closeWarehouse();
    return 0;
}
